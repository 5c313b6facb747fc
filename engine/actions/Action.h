// Action: the base of everything a node can run over time. Interval actions map elapsed time to
// a fraction 0..1 through update(); instant actions do their work when first stepped.
// An action object runs on one node at a time: to run the same animation on several nodes, give
// each its own clone().
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed from its target.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress `t` in 0..1.
    virtual void update(float t);
    virtual bool isDone() const;
    // A fresh, unstarted copy; nullptr for actions that cannot be copied.
    virtual Action* clone() const;
    // The action played backwards; nullptr when it has none (absolute ones such as a move-to).
    virtual Action* reverse() const;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;  // the action manager keeps it alive while the action runs

private:
    int tag_ = kInvalidTag;
};

// An action with a known duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    ActionInterval* clone() const override;
    ActionInterval* reverse() const override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

}  // namespace engine
