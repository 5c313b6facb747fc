// TouchPoint: one touch sample on the board's touch layer: the offset from the layer's
// bottom-left corner in whole layout units and the phase of the touch.
#pragma once

#include "engine/core/Ref.h"

class TouchPoint : public engine::Ref {
public:
    // A cancelled touch is reported as ended.
    enum TouchStatus { began = 0, moved = 1, ended = 2 };

    // Autoreleased: a sample lives for the frame it was made in.
    static TouchPoint* create() { return engine::createAutoreleased<TouchPoint>(); }
    bool init() { return true; }

    int x = 0;
    int y = 0;
    TouchStatus status = began;
    // The right mouse button's touch: it crosses, whatever tool is chosen.
    bool secondary = false;
};
