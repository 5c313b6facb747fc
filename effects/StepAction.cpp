/*
 * Plays an inner action in equal jumps instead of smoothly: step adds up the time and advances the
 * inner action by one share of its duration when the next threshold is passed.
 */
#include "effects/StepAction.h"

namespace Corvane {

bool StepAction::init(engine::ActionInterval* innerAction, int steps) {
    inner_ = innerAction;
    steps_ = steps;
    innerDuration_ = innerAction ? innerAction->getDuration() : 0;
    next_ = 1;
    elapsed_ = 0;
    return true;
}

StepAction* StepAction::over(engine::ActionInterval* inner, int steps) {
    if (!inner) return nullptr;
    auto* action = new StepAction();
    action->init(inner, steps);
    action->autorelease();
    return action;
}

StepAction* StepAction::clone() const {
    return inner_ ? over(inner_->clone(), steps_) : nullptr;
}

StepAction* StepAction::reverse() const {
    return inner_ ? over(inner_->reverse(), steps_) : nullptr;
}

bool StepAction::isDone() const {
    // The inner action decides the end, not elapsed_; with no inner action this is done at once.
    return !inner_ || inner_->isDone();
}

void StepAction::startWithTarget(engine::Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void StepAction::step(float dt) {
    elapsed_ += dt;
    // With a duration of 2 and 4 steps, the inner action moves on by 0.5 as elapsed_ exceeds 0.5,
    // 1.0, 1.5 and 2.0. One call makes at most one jump, however large dt is. Checking steps_
    // first keeps zero out of the division.
    if (inner_ && steps_ > 0 &&
        elapsed_ > innerDuration_ * static_cast<float>(next_) / static_cast<float>(steps_)) {
        ++next_;
        inner_->step(innerDuration_ / static_cast<float>(steps_));
    }
}

}  // namespace Corvane
