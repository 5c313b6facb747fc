/*
 * Keeps a texture with its own copies of a rectangle and a name; init refuses a null texture
 * before storing anything.
 */
#include "engine/gfx/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, const std::string& name) {
    return createAutoreleased<SpriteFrame>(texture, rect, name);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, const std::string& name) {
    if (!texture) return false;
    texture_.reset(texture);
    rect_ = rect;
    name_ = name;
    return true;
}

}  // namespace engine
