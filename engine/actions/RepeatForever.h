// RepeatForever: plays an interval action over and over until it is stopped. Time a round overruns
// goes into the next one, so a long step plays every round it covers.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class RepeatForever : public Action {
public:
    // nullptr when `action` is null.
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
