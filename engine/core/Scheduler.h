// Scheduler: per-frame updates by priority, then interval and one-shot call-backs, each with a
// target that can be paused (a node off the running scene) and resumed.
#pragma once

#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Callback.h"

namespace engine {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;
    // The action manager runs before everything else so nodes see this frame's movement.
    static constexpr int kSystemPriority = INT_MIN;

    // Called every frame with dt; lower priorities first, equal priorities in scheduling order.
    // A target has at most one update; scheduling it again replaces it.
    void scheduleUpdate(const void* target, const Callback<void(float)>& callback, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    // Fires after `delay` (or `interval` when delay is 0), then every `interval` seconds, 1 +
    // `repeat` times in all. Interval 0 means every frame. A large dt fires every interval it
    // covers. The argument is the interval, or the frame's dt for per-frame call-backs.
    // Scheduling the same call-back again updates its timing.
    void schedule(const Callback<void(float)>& callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(const Callback<void(float)>& callback);
    void unscheduleAllForTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    bool isScheduled(const Callback<void(float)>& callback) const;

    void update(float dt);

    // From inside a per-frame call-back (an update, or one of interval 0): what it drives looks
    // the same for the next `seconds` of game time, so a platform may let frames come that far
    // apart. The call-back still runs with every frame there is, given the time that passed; the
    // word holds until its next call. Elsewhere it does nothing.
    void quietFor(double seconds);
    // Seconds of game time until a call-back of a running target is due: 0 while a per-frame
    // one runs and is not quiet, infinity when none is scheduled.
    double secondsUntilDue() const;

private:
    struct Entry {
        const void* target = nullptr;
        Callback<void(float)> callback;
        bool isUpdate = false;
        int priority = 0;
        float interval = 0;
        float untilNext = 0;
        unsigned repeat = kRepeatForever;
        unsigned fired = 0;
        bool dead = false;
        double quietUntil = 0;  // scheduler time; per-frame call-backs only
    };
    using EntryPtr = std::shared_ptr<Entry>;

    void add(EntryPtr entry);
    void fire(Entry& entry, float dt);
    void callPerFrame(Entry& entry, float dt);

    std::vector<EntryPtr> updates_;  // sorted by priority, stable
    std::vector<EntryPtr> timers_;
    std::vector<EntryPtr> added_;  // scheduled during update(): joins after it
    std::unordered_map<const void*, bool> paused_;
    bool updating_ = false;
    double time_ = 0;          // game time stepped so far
    Entry* firing_ = nullptr;  // the per-frame call-back running now
};

}  // namespace engine
