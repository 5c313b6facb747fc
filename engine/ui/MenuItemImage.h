// MenuItemImage: a sprite menu item made from image names. Each name is an image file, or
// "#name" for a frame of the sprite-frame cache. An empty name means no such image.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const MenuCallback& callback = {});
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const MenuCallback& callback);
    template <typename T, typename M>
    static MenuItemImage* create(const std::string& normal, const std::string& selected, T* target,
                                 void (M::*method)(Ref*)) {
        return create(normal, selected, "", MenuCallback(target, method));
    }
    // Fails when the normal image cannot be made; a pressed or disabled image that cannot be made
    // is left out.
    bool initWithImages(const std::string& normal, const std::string& selected, const std::string& disabled,
                        const MenuCallback& callback);
    const char* className() const override { return "MenuItemImage"; }
};

}  // namespace engine
