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
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;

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
    void prune();

    std::unordered_map<const Node*, Entry> entries_;
    std::vector<const Node*> order_;  // targets in the order their first action arrived
};

}  // namespace engine
