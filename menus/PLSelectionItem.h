// PLSelectionItem: the box of a single-puzzle chapter on the selection screen. Locked it shows a
// lock, open an open lock, solved the chapter's colour picture.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {
class Sprite;
}

class PLSelectionItem : public engine::MenuItemSprite {
public:
    // ---- creation (autoreleased; nullptr without the box frames) ----
    static PLSelectionItem* create(const std::string& picturePath, const engine::MenuCallback& callback);
    template <typename T, typename M>
    static PLSelectionItem* create(const std::string& picturePath, T* target,
                                   void (M::*method)(engine::Ref*)) {
        return create(picturePath, engine::MenuCallback(target, method));
    }
    // A picture that does not load leaves the box without one.
    bool init(const std::string& picturePath, const engine::MenuCallback& callback);
    using engine::MenuItemSprite::init;
    const char* className() const override { return "PLSelectionItem"; }

    // ---- look ----
    void setUnlocked(bool unlocked);
    void setIsPassed(bool passed);
    bool isUnlocked() const { return unlocked_; }
    bool isPassed() const { return passed_; }
    // Shows the lock, the open lock or the picture, as the two flags call for.
    void updateAppearence();

    engine::Sprite* getPuzzleImage() const { return puzzleImage_; }
    engine::Sprite* getLockIcon() const { return lockIcon_; }

private:
    bool unlocked_ = false;
    bool passed_ = false;
    // Children of the item.
    engine::Sprite* puzzleImage_ = nullptr;
    engine::Sprite* lockIcon_ = nullptr;
};
