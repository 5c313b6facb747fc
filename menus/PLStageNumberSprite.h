// PLStageNumberSprite: a small box of the selection boxes' art showing a puzzle's number (the
// result popup's title carries one).
#pragma once

#include "engine/gfx/Sprite.h"

class PLStageNumberSprite : public engine::Sprite {
public:
    // The number's label is a child at the box's centre, sized to the box.
    static PLStageNumberSprite* create(int number);
    bool init(int number);
    using engine::Sprite::init;
    const char* className() const override { return "PLStageNumberSprite"; }
};
