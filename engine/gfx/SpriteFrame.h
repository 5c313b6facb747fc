// SpriteFrame: a named rectangle of a texture, what a sprite displays.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // `rect` is in content units (texels over the density), origin at the texture's top-left
    // corner. Autoreleased; nullptr without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, const std::string& name = "");
    bool init(Texture2D* texture, const Rect& rect, const std::string& name);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    // The name the atlas gives it; "" for frames made in code.
    const std::string& getName() const { return name_; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    std::string name_;
};

}  // namespace engine
