// ActionGroup: the common ground of Sequence and Spawn, a list of finite parts played against one
// clock. The clock runs in seconds, so a long step plays every part it covers, in order, within
// that step. Parts must not be null; an action may appear only once in a group that runs its
// parts together.
#pragma once

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class ActionGroup : public ActionInterval {
public:
    void step(float dt) override;
    void update(float t) override;

protected:
    // Fails when a part is missing.
    bool initWithParts(const std::vector<FiniteTimeAction*>& parts);
    // Plays the parts up to `time` seconds after the group started.
    virtual void playTo(float time) = 0;
    // Fresh copies of the parts, with nullptr where a part cannot be copied.
    std::vector<FiniteTimeAction*> clonedParts() const;
    // Hands `part` the group's progress; false when that made the group stop (a call-back
    // stopped the node's actions, or removed the node).
    bool play(FiniteTimeAction* part, float t) {
        part->update(t);
        return target_ != nullptr;
    }
    // Plays `part` to its end and stops it; false when the group was stopped meanwhile.
    bool finish(FiniteTimeAction* part) {
        if (!play(part, 1)) return false;
        part->stop();
        return true;
    }

    std::vector<RefPtr<FiniteTimeAction>> parts_;
};

}  // namespace engine
