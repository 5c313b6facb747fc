// Touch: one finger (or the left mouse button) in design units, origin bottom-left.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
// A finger and the left mouse button are primary; the right mouse button is secondary.
enum class TouchButton { Primary, Secondary };

class Touch {
public:
    Touch(int id, Vec2 location, TouchButton button = TouchButton::Primary)
        : id_(id), location_(location), previous_(location), start_(location), button_(button) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    TouchButton getButton() const { return button_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
    TouchButton button_;
};

// A single-touch handler. Returning true from onTouchBegan claims the touch: its moves, end and
// cancel then come to this handler.
class TouchDelegate {
public:
    virtual ~TouchDelegate();
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

}  // namespace engine
