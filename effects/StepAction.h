// Corvane::StepAction: plays an interval action in a fixed number of equal jumps instead of
// continuously: the inner action advances by a 1/N share of its duration, at most once per frame,
// each time the elapsed time passes the next k/N mark. Its own duration stays 0; it is done when
// the inner action is. There is no factory: construct one, then init it.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

namespace Corvane {

class StepAction : public engine::FiniteTimeAction {
public:
    StepAction() = default;
    // Retains `innerAction`; always true.
    bool init(engine::ActionInterval* innerAction, int steps);

    // A new step action over a copy of the inner action, same number of steps (autoreleased).
    StepAction* clone() const override;
    bool isDone() const override;
    // Starts the inner action on the same node too.
    void startWithTarget(engine::Node* target) override;
    void step(float dt) override;
    // A new step action over the inner action's reverse, same number of steps (autoreleased).
    StepAction* reverse() const override;

    engine::ActionInterval* getInnerAction() const { return inner_.get(); }
    int getSteps() const { return steps_; }

private:
    // Both nullptr when `inner` is.
    static StepAction* over(engine::ActionInterval* inner, int steps);

    engine::RefPtr<engine::ActionInterval> inner_;
    int steps_ = 0;
    int next_ = 1;
    float innerDuration_ = 0;
    float elapsed_ = 0;
};

}  // namespace Corvane
