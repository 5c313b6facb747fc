/*
 * Interpolates a node's position between two points fixed when the action starts. The virtual
 * endFrom() turns the stored goal into the end point, so absolute and relative moves share all the
 * other steps.
 */
#include "engine/actions/ActionMove.h"

#include "engine/actions/Interpolation.h"
#include "engine/core/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& goal) {
    goal_ = goal;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = endFrom(start_);
}

void MoveTo::update(float t) {
    target_->setPosition(lerp(start_, end_, t));
}

MoveTo* MoveTo::clone() const {
    return create(duration_, goal_);
}

MoveBy* MoveBy::create(float duration, const Vec2& offset) {
    return createAutoreleased<MoveBy>(duration, offset);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, goal_);
}

MoveBy* MoveBy::reverse() const {
    // An offset of (30, 0) becomes (-30, 0), applied from wherever the node stands when the
    // reverse starts.
    return create(duration_, goal_ * -1);
}

}  // namespace engine
