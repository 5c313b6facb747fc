/*
 * Turns up to three image names into sprites and passes them to MenuItemSprite's init, which makes
 * them children of the item and lays them over each other.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/gfx/CreateWith.h"
#include "engine/gfx/Sprite.h"

namespace engine {
namespace {

// An empty name gives null, which init takes as a missing image: the item fails without a normal
// one but does without the other two.
Sprite* imageNamed(const std::string& name) {
    return name.empty() ? nullptr : Sprite::create(name);
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const MenuCallback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const MenuCallback& callback) {
    return createWith<MenuItemImage>(
        [&](MenuItemImage& item) { return item.initWithImages(normal, selected, disabled, callback); });
}

bool MenuItemImage::initWithImages(const std::string& normal, const std::string& selected,
                                   const std::string& disabled, const MenuCallback& callback) {
    return init(imageNamed(normal), imageNamed(selected), imageNamed(disabled), callback);
}

}  // namespace engine
