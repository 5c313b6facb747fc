/*
 * Interpolates a node's rotation between two angles that aim() sets at the start, which is where
 * absolute and relative turns differ.
 */
#include "engine/actions/ActionRotate.h"

#include <cmath>

#include "engine/actions/Interpolation.h"
#include "engine/core/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    degrees_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    aim(target->getRotation());
}

void RotateTo::aim(float current) {
    end_ = degrees_;
    // From 350 to 10 degrees, the remainder of -340 by 360 is 20, so the turn runs from -10 to 10
    // instead of back through 340 degrees.
    start_ = end_ - std::remainder(end_ - current, 360.0f);
}

void RotateTo::update(float t) {
    target_->setRotation(lerp(start_, end_, t));
}

RotateTo* RotateTo::clone() const {
    return create(duration_, degrees_);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

void RotateBy::aim(float current) {
    start_ = current;
    // No wrapping here: an amount of 720 makes two full turns.
    end_ = current + degrees_;
}

RotateBy* RotateBy::clone() const {
    return create(duration_, degrees_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -degrees_);
}

}  // namespace engine
