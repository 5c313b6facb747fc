// ActionEase and the eases: they play an interval action along a curve instead of evenly. The
// back eases overshoot by the usual 1.70158 (back-in first pulls back, back-out passes the goal
// and returns); bounce-out lands like a dropped ball. Each curve maps 0 to 0 and 1 to 1 exactly.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    // Fails when `action` is null.
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    // Eased progress for linear progress t in 0..1.
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> inner_;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    EaseBackInOut* reverse() const override;

protected:
    float ease(float t) const override;
};

// Played backwards this would be a bounce-in, which the game never needs: it has no reverse.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace engine
