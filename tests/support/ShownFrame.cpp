/*
 * Tells node kinds apart by dynamic_cast, which also turns a null node into null, so a menu item
 * without a normal image reads as "".
 */
#include "tests/support/ShownFrame.h"

#include "engine/gfx/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

namespace testing_support {

std::string frameOf(const engine::Node* node) {
    if (auto* item = dynamic_cast<const engine::MenuItemSprite*>(node))
        return frameOf(item->getNormalImage());
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite ? sprite->getDisplayName() : "";
}

}  // namespace testing_support
