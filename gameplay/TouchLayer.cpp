#include "gameplay/TouchLayer.h"

#include "engine/core/Touch.h"

bool TouchLayer::init() {
    if (!LayerColor::init(engine::Color4B{0, 0, 0, 0}, kSide, kSide)) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool TouchLayer::onTouchBegan(engine::Touch* touch) {
    return checkTouch(touch, TouchPoint::began);
}

void TouchLayer::onTouchMoved(engine::Touch* touch) {
    checkTouch(touch, TouchPoint::moved);
}

void TouchLayer::onTouchEnded(engine::Touch* touch) {
    checkTouch(touch, TouchPoint::ended);
}

void TouchLayer::onTouchCancelled(engine::Touch* touch) {
    checkTouch(touch, TouchPoint::ended);
}

bool TouchLayer::checkTouch(engine::Touch* touch, TouchPoint::TouchStatus status) {
    if (!target) return false;
    // The layer sits unscaled in a root layer at the origin, so its own position is the offset.
    const engine::Vec2 location = touch->getLocation();
    TouchPoint* sample = TouchPoint::create();
    sample->x = static_cast<int>(location.x - getPositionX());
    sample->y = static_cast<int>(location.y - getPositionY());
    sample->status = status;
    sample->secondary = touch->getButton() == engine::TouchButton::Secondary;
    const int side = static_cast<int>(kSide);
    if (sample->x < 0 || sample->x > side || sample->y < 0 || sample->y > side) return false;
    target(sample);
    return true;
}
