// TouchCatcher: a touch-enabled layer that claims every touch offered to it and counts them, to
// show what reaches the scene beneath a menu or a popup.
#pragma once

#include "engine/core/Layer.h"

namespace testing_support {

class TouchCatcher : public engine::Layer {
public:
    static TouchCatcher* create() { return engine::createAutoreleased<TouchCatcher>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

}  // namespace testing_support
