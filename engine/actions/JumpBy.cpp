/*
 * Places the node afresh on every update from the position recorded in startWithTarget(), so steps
 * add up no error and any other move made during the jump is overwritten.
 */
#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& offset, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, offset, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& offset, float height, int jumps) {
    offset_ = offset;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    // Each hop is a parabola over its share of the time, peaking at `height` halfway through.
    const float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // The factor 4 brings the peak to height_: at hop 0.5 it is 4 * 0.5 * 0.5 = 1. With 2 jumps
    // that is at t = 0.25 and 0.75; at t = 1 hop is 0, so the node lands exactly.
    const float lift = height_ * 4 * hop * (1 - hop);
    target_->setPosition(start_ + offset_ * t + Vec2(0, lift));
}

JumpBy* JumpBy::clone() const {
    return create(duration_, offset_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    return create(duration_, offset_ * -1, height_, jumps_);
}

}  // namespace engine
