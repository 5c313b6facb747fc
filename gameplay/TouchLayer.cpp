/*
 * Turns raw touches into board samples in the layer's own coordinates and separates one-finger
 * input from a two-finger gesture. Began, moved and ended all pass through checkTouch, which drops
 * positions off the square. The count of held fingers and the gesture flag are shared by the
 * handlers, and letGo resets the flag once the count is back at zero.
 */
#include "gameplay/TouchLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Touch.h"

bool TouchLayer::init() {
    if (!LayerColor::init(engine::Color4B{0, 0, 0, 0}, kSide, kSide)) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool TouchLayer::onTouchBegan(engine::Touch* touch) {
    // Without a two-finger target, a second finger is sampled like the first. With one, it is
    // claimed even outside the square, and a third only raises the count.
    if (fingersHeld > 0 && twoFingerTarget) {
        if (!twoFingerGesture) {
            twoFingerGesture = true;
            twoFingersSince = engine::Director::shared().getTotalTime();
            twoFingerTarget(TwoFingers::Down);
        }
        ++fingersHeld;
        return true;
    }
    const bool claimed = checkTouch(touch, TouchPoint::began);
    if (claimed) ++fingersHeld;
    return claimed;
}

void TouchLayer::onTouchMoved(engine::Touch* touch) {
    if (!twoFingerGesture) checkTouch(touch, TouchPoint::moved);
}

void TouchLayer::onTouchEnded(engine::Touch* touch) {
    letGo(touch);
}

void TouchLayer::onTouchCancelled(engine::Touch* touch) {
    letGo(touch);
}

void TouchLayer::letGo(engine::Touch* touch) {
    if (!twoFingerGesture) checkTouch(touch, TouchPoint::ended);
    if (fingersHeld > 0) --fingersHeld;
    if (fingersHeld > 0 || !twoFingerGesture) return;
    twoFingerGesture = false;
    // Measured from the second finger's landing: down at 10.0 and all lifted by 10.4 is a tap, by
    // 10.6 is not.
    const double held = engine::Director::shared().getTotalTime() - twoFingersSince;
    if (held <= kTwoFingerTapSeconds && twoFingerTarget) twoFingerTarget(TwoFingers::Tapped);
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
