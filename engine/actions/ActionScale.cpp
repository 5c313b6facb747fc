/*
 * Interpolates a node's x and y scale between the pair read at the start and the pair endFrom()
 * derives from it. Absolute scaling ends on the stored goal, and relative scaling multiplies the
 * start by it, so a node at 1.5 scaled by 2 ends at 3.
 */
#include "engine/actions/ActionScale.h"

#include "engine/actions/Interpolation.h"
#include "engine/core/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    goal_ = {scaleX, scaleY};
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = {target->getScaleX(), target->getScaleY()};
    end_ = endFrom(start_);
}

void ScaleTo::update(float t) {
    const Vec2 scale = lerp(start_, end_, t);
    target_->setScaleX(scale.x);
    target_->setScaleY(scale.y);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, goal_.x, goal_.y);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, goal_.x, goal_.y);
}

ScaleBy* ScaleBy::reverse() const {
    // Either axis being 0 rules out the reverse, as its reciprocal would divide by zero. Factors 2
    // and 4 reverse to 0.5 and 0.25.
    if (goal_.x == 0 || goal_.y == 0) return nullptr;
    return create(duration_, 1 / goal_.x, 1 / goal_.y);
}

}  // namespace engine
