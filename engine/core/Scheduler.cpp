/*
 * Steps game time once per update call: per-frame updates in priority order, then timers.
 * Unscheduling only marks an entry dead, and what is scheduled during the walk waits in added_, so
 * neither list changes under the loops; the end of update erases the dead and files the newcomers.
 * Pauses are kept per target, apart from the entries. The same entries tell how long it is until
 * something is due.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {
namespace {

template <typename List, typename Predicate>
void markDead(List& list, Predicate predicate) {
    for (auto& entry : list)
        if (!entry->dead && predicate(*entry)) entry->dead = true;
}

}  // namespace

void Scheduler::scheduleUpdate(const void* target, const Callback<void(float)>& callback, int priority,
                               bool paused) {
    unscheduleUpdate(target);
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    entry->callback = callback;
    entry->isUpdate = true;
    entry->priority = priority;
    // Passing false leaves an earlier pause of the target in place; resumeTarget lifts it.
    if (paused) paused_[target] = true;
    add(std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    // The isUpdate test matters for added_, which holds both kinds of entry.
    auto isIt = [target](const Entry& e) { return e.isUpdate && e.target == target; };
    markDead(updates_, isIt);
    markDead(added_, isIt);
}

void Scheduler::schedule(const Callback<void(float)>& callback, const void* target, float interval,
                         unsigned repeat, float delay, bool paused) {
    unschedule(callback);
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    entry->callback = callback;
    entry->interval = std::max(0.0f, interval);
    // The delay replaces the first interval rather than adding to it: interval 2 with delay 0.5
    // fires at 0.5, then 2.5.
    entry->untilNext = delay > 0 ? delay : entry->interval;
    entry->repeat = repeat;
    if (paused) paused_[target] = true;
    add(std::move(entry));
}

void Scheduler::unschedule(const Callback<void(float)>& callback) {
    auto isIt = [&callback](const Entry& e) { return !e.isUpdate && e.callback.sameAs(callback); };
    markDead(timers_, isIt);
    markDead(added_, isIt);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto isIt = [target](const Entry& e) { return e.target == target; };
    markDead(updates_, isIt);
    markDead(timers_, isIt);
    markDead(added_, isIt);
    // Forgets the pause too, so no record of the target's address stays behind.
    paused_.erase(target);
}

void Scheduler::pauseTarget(const void* target) {
    paused_[target] = true;
}

void Scheduler::resumeTarget(const void* target) {
    paused_.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return paused_.count(target) != 0;
}

bool Scheduler::isScheduled(const Callback<void(float)>& callback) const {
    auto isIt = [&callback](const EntryPtr& e) {
        return !e->dead && !e->isUpdate && e->callback.sameAs(callback);
    };
    return std::any_of(timers_.begin(), timers_.end(), isIt) ||
           std::any_of(added_.begin(), added_.end(), isIt);
}

void Scheduler::add(EntryPtr entry) {
    if (updating_) {
        added_.push_back(std::move(entry));
        return;
    }
    if (entry->isUpdate) {
        int priority = entry->priority;
        // upper_bound lands after entries of equal priority, which keeps them in scheduling order.
        auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                   [](int p, const EntryPtr& e) { return p < e->priority; });
        updates_.insert(at, std::move(entry));
    } else {
        timers_.push_back(std::move(entry));
    }
}

void Scheduler::fire(Entry& entry, float dt) {
    if (entry.isUpdate) {
        callPerFrame(entry, dt);
        return;
    }
    entry.untilNext -= dt;
    // Catches up on a long frame: with interval 0.5 and 0.5 left, a dt of 1.2 gives -0.7, fires,
    // gives -0.2, fires again and stops at 0.3. The dead test ends the loop when the callback
    // unschedules itself.
    while (!entry.dead && entry.untilNext <= 0) {
        if (entry.interval > 0) {
            entry.callback(entry.interval);
        } else {
            callPerFrame(entry, dt);
        }
        ++entry.fired;
        // The first call is not counted as a repeat: repeat 0 dies after one call, repeat 2 after
        // three.
        if (entry.repeat != kRepeatForever && entry.fired > entry.repeat) {
            entry.dead = true;
        } else if (entry.interval <= 0) {
            // Adding an interval of 0 would never end the loop, so it leaves after one call and is
            // due again next frame.
            entry.untilNext = 0;
            break;
        } else {
            entry.untilNext += entry.interval;
        }
    }
}

void Scheduler::callPerFrame(Entry& entry, float dt) {
    // Cleared before the call, so a quiet period lasts only if the callback asks for it again.
    entry.quietUntil = 0;
    // The previous value is put back afterwards, so a nested call does not lose the outer entry.
    Entry* outer = std::exchange(firing_, &entry);
    entry.callback(dt);
    firing_ = outer;
}

void Scheduler::quietFor(double seconds) {
    if (firing_ && seconds > 0) firing_->quietUntil = time_ + seconds;
}

double Scheduler::secondsUntilDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto* list : {&updates_, &timers_, &added_}) {
        for (const EntryPtr& entry : *list) {
            if (entry->dead || isTargetPaused(entry->target)) continue;
            // An interval 0 entry still waiting out its delay counts down like a timer; after that
            // it is judged by its quiet time.
            if (!entry->isUpdate && (entry->interval > 0 || entry->untilNext > 0)) {
                due = std::min(due, std::max(0.0, static_cast<double>(entry->untilNext)));
            } else {
                due = std::min(due, std::max(0.0, entry->quietUntil - time_));
            }
            // Both branches clamp at 0, so nothing later can be sooner.
            if (due == 0) return 0;
        }
    }
    return due;
}

void Scheduler::update(float dt) {
    time_ += dt;
    updating_ = true;
    // Entries are shared so one that unschedules itself (or others) mid-frame stays valid.
    for (size_t i = 0; i < updates_.size(); ++i) {
        EntryPtr entry = updates_[i];
        if (!entry->dead && !isTargetPaused(entry->target)) fire(*entry, dt);
    }
    // A paused timer is not stepped, so it resumes with the time it had left.
    for (size_t i = 0; i < timers_.size(); ++i) {
        EntryPtr entry = timers_[i];
        if (!entry->dead && !isTargetPaused(entry->target)) fire(*entry, dt);
    }
    // Must come before the newcomers are filed, or add would send them back to added_.
    updating_ = false;

    auto isDead = [](const EntryPtr& e) { return e->dead; };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), isDead), updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), isDead), timers_.end());
    std::vector<EntryPtr> added;
    added.swap(added_);
    for (auto& entry : added)
        if (!entry->dead) add(std::move(entry));
}

}  // namespace engine
