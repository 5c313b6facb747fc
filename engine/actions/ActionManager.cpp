#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {
namespace {

void prefetch(const void* address) {
    __builtin_prefetch(address);
}

}  // namespace

ActionManager::~ActionManager() {
    // Release in a stable state: destructors of released nodes call back into us.
    auto entries = std::move(entries_);
    entries_.clear();
    byTarget_.clear();
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : &entries_[it->second];
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        byTarget_.emplace(target, entries_.size());
        entry = &entries_.emplace_back();
        entry->target = target;
        entry->paused = paused;
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

// Empties the slot first, so the table is consistent again before the action hears of it.
void ActionManager::clear(RefPtr<Action>& slot) {
    RefPtr<Action> action = std::move(slot);
    hasEmptySlots_ = true;
    action->stop();
    if (updating_) retired_.push_back(std::move(action));
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& entry : entries_)
        for (auto& slot : entry.actions)
            if (slot == action) {
                clear(slot);
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Entry* entry = find(target))
        for (auto& slot : entry->actions)
            if (slot && slot->getTag() == tag) {
                clear(slot);
                return;
            }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Slots are emptied rather than erased so a pass over the actions in progress stays valid.
    for (auto& slot : entry->actions)
        if (slot) clear(slot);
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
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const RefPtr<Action>& a) { return bool(a); }));
}

bool ActionManager::hasRunningActions() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return !entry.paused && std::any_of(entry.actions.begin(), entry.actions.end(),
                                            [](const RefPtr<Action>& action) { return action != nullptr; });
    });
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // A target that gets its first action during the pass starts with the next frame.
    const size_t targets = entries_.size();
    for (size_t e = 0; e < targets; ++e) {
        // The pass waits on memory more than it computes: while this target runs, fetch the node
        // and first action of the one two ahead, and the action list of the one four ahead.
        if (e + 4 < targets) prefetch(entries_[e + 4].actions.data());
        if (e + 2 < targets && !entries_[e + 2].actions.empty()) {
            prefetch(entries_[e + 2].target.get());
            prefetch(entries_[e + 2].actions.front().get());
        }
        for (size_t i = 0; i < entries_[e].actions.size() && !entries_[e].paused; ++i) {
            Action* action = entries_[e].actions[i].get();
            if (!action) continue;
            action->step(dt);
            // Slots are only ever appended during the pass, so slot i is still this action's
            // unless the step removed it. The entry itself may have moved.
            RefPtr<Action>& slot = entries_[e].actions[i];
            if (slot == action && action->isDone()) clear(slot);
        }
    }
    updating_ = false;
    std::vector<RefPtr<Action>> retired;
    retired.swap(retired_);
    if (hasEmptySlots_) prune();
    // `retired` lets go of the actions removed during the pass here.
}

void ActionManager::prune() {
    hasEmptySlots_ = false;
    std::vector<Entry> finished;
    size_t kept = 0;
    for (size_t e = 0; e < entries_.size(); ++e) {
        Entry& entry = entries_[e];
        auto& actions = entry.actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) {
            byTarget_.erase(entry.target.get());
            finished.push_back(std::move(entry));
            continue;
        }
        if (kept != e) {
            byTarget_[entry.target.get()] = kept;
            entries_[kept] = std::move(entry);
        }
        ++kept;
    }
    entries_.resize(kept);
    // `finished` releases its targets here, after the tables are consistent again.
}

}  // namespace engine
