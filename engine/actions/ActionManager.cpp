#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {
namespace {

// Empties the slot first, so the table is consistent again before the action hears of it.
void stopAndClear(RefPtr<Action>& slot) {
    RefPtr<Action> action = std::move(slot);
    action->stop();
}

}  // namespace

ActionManager::~ActionManager() {
    // Release in a stable state: destructors of released nodes call back into us.
    auto entries = std::move(entries_);
    entries_.clear();
    order_.clear();
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : &it->second;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : &it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entry = &entries_[target];
        entry->target = target;
        entry->paused = paused;
        order_.push_back(target);
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [target, entry] : entries_)
        for (auto& slot : entry.actions)
            if (slot == action) {
                stopAndClear(slot);
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Entry* entry = find(target))
        for (auto& slot : entry->actions)
            if (slot && slot->getTag() == tag) {
                stopAndClear(slot);
                return;
            }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Slots are emptied rather than erased so a pass over the actions in progress stays valid.
    std::vector<RefPtr<Action>> removed;
    removed.swap(entry->actions);
    entry->actions.resize(removed.size());
    for (auto& slot : removed)
        if (slot) slot->stop();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Entry* entry = find(target))
        for (const auto& slot : entry->actions)
            if (slot && slot->getTag() == tag) return slot.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](const RefPtr<Action>& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    // Map nodes keep their addresses while other entries come and go; only prune() erases.
    std::vector<const Node*> targets = order_;
    for (const Node* target : targets) {
        Entry* entry = find(target);
        if (!entry) continue;
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->paused) break;
            RefPtr<Action> action = entry->actions[i];
            if (!action) continue;
            action->step(dt);
            if (i < entry->actions.size() && entry->actions[i] == action.get() && action->isDone()) {
                entry->actions[i].reset();
                action->stop();
            }
        }
    }
    prune();
}

void ActionManager::prune() {
    std::vector<Entry> finished;
    for (auto it = order_.begin(); it != order_.end();) {
        auto found = entries_.find(*it);
        if (found == entries_.end()) {
            it = order_.erase(it);
            continue;
        }
        auto& actions = found->second.actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) {
            finished.push_back(std::move(found->second));
            entries_.erase(found);
            it = order_.erase(it);
        } else {
            ++it;
        }
    }
    // `finished` releases its targets here, after the tables are consistent again.
}

}  // namespace engine
