// FrameNames: which sprite frame a node shows, for tests that check a screen's pictures.
#pragma once

#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

namespace testing_support {

// The frame a sprite shows; "" for a node that is not a sprite.
inline std::string frameOf(const engine::Node* node) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite ? sprite->getDisplayName() : "";
}

// The frame a sprite menu item shows at rest; "" for any other node.
inline std::string itemFrameOf(engine::Node* item) {
    auto* sprite = dynamic_cast<engine::MenuItemSprite*>(item);
    return sprite ? frameOf(sprite->getNormalImage()) : "";
}

}  // namespace testing_support
