// ActionManager: runs every node's actions once per frame. A running action keeps its target
// alive; actions of a node that is not in the running scene stay paused.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class ActionManager {
public:
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    // Removed actions are told to stop().
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    // Whether any action of a target that is not paused still runs (steps with the next frame).
    bool hasRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;  // null slots are removed after the frame's pass
        bool paused = false;
    };

    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void clear(RefPtr<Action>& slot);
    void prune();

    // In the order their first action arrived. Only prune() erases, so indices stay valid during
    // a pass while actions add and remove others (an Entry* does not: adding may move them).
    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> byTarget_;
    bool hasEmptySlots_ = false;  // an action ended or was removed since the last prune()
    // Actions removed during the pass, released after it: one may be in the middle of its step.
    std::vector<RefPtr<Action>> retired_;
    bool updating_ = false;
};

}  // namespace engine
