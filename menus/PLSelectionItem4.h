// PLSelectionItem4: the box of a four-part chapter, split into quarters, one per piece (0
// top-left, 1 top-right, 2 bottom-left, 3 bottom-right). Each quarter shows its piece's picture
// once solved, a "?" before; a locked box shows only a lock. The quarter a touch began on is the
// selected piece, highlighted while the box is pressed.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/MenuItemSprite.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class PLSelectionItem4 : public engine::MenuItemSprite {
public:
    static constexpr int kPieceCount = 4;
    static constexpr int kPictureZ = 101;
    static constexpr int kLabelZ = 102;
    static constexpr int kLockZ = 103;

    // ---- creation (autoreleased; nullptr without the box frames or without exactly four
    // piece sprites) ----
    static PLSelectionItem4* create(const std::vector<engine::Sprite*>& pieceSprites,
                                    const engine::MenuCallback& callback);
    template <typename T, typename M>
    static PLSelectionItem4* create(const std::vector<engine::Sprite*>& pieceSprites, T* target,
                                    void (M::*method)(engine::Ref*)) {
        return create(pieceSprites, engine::MenuCallback(target, method));
    }
    bool init(const std::vector<engine::Sprite*>& pieceSprites, const engine::MenuCallback& callback);
    using engine::MenuItemSprite::init;
    const char* className() const override { return "PLSelectionItem4"; }

    // ---- look ----
    void setUnlocked(bool unlocked);
    bool isUnlocked() const { return unlocked_; }
    // Marks piece `piece` solved; other numbers are ignored.
    void setPassed(int piece);
    bool isPiecePassed(int piece) const;
    // Ignored while locked or for a number outside 0..3; otherwise the pressed image becomes
    // that quarter's highlight.
    void setSelectedIndex(int piece);
    int getSelectedIndex() const { return selectedIndex_; }
    void updateAppearence();

    const std::vector<engine::RefPtr<engine::Sprite>>& getSprites() const { return sprites_; }
    const std::vector<engine::RefPtr<engine::LabelTTF>>& getLabels() const { return labels_; }
    engine::Sprite* getLockIcon() const { return lockIcon_; }

private:
    std::vector<engine::RefPtr<engine::Sprite>> sprites_;
    std::vector<engine::RefPtr<engine::LabelTTF>> labels_;
    std::array<bool, kPieceCount> passedPieces_{};
    bool unlocked_ = false;
    int selectedIndex_ = 0;
    // A child of the item.
    engine::Sprite* lockIcon_ = nullptr;
};
