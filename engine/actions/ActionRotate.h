// RotateTo and RotateBy: turn a node (degrees, clockwise) to an angle the short way round, or by
// an angle from where it starts.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    // Sets start_ and end_ for a node that stands at `current` degrees. The turn ends exactly on the
    // goal: a start more than half a turn away is first moved by whole turns, which looks the same.
    virtual void aim(float current);

    float degrees_ = 0;  // the angle; RotateBy: the amount
    float start_ = 0;
    float end_ = 0;
};

class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    void aim(float current) override;
};

}  // namespace engine
