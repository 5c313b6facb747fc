#include "engine/core/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FramePacer::restart(double now) {
    last_ = now;
    planned_ = 0;
    wokenAt_ = -1;
}

void FramePacer::woken(double now) {
    if (wokenAt_ < 0) wokenAt_ = now;
}

FramePacer::Step FramePacer::beginFrame(double now) {
    const double longest = kLongestStall + planned_;
    Step step;
    if (wokenAt_ >= 0) {
        step.slept = std::min(longest, std::max(0.0, wokenAt_ - last_));
        step.dt = std::min(kLongestStall, std::max(0.0, now - wokenAt_));
    } else {
        step.dt = std::min(longest, std::max(0.0, now - last_));
    }
    restart(now);
    return step;
}

FramePacer::Plan FramePacer::plan(double due, double interval, double now) {
    Plan next;
    planned_ = std::max(interval, due);
    if (due <= interval) return next;
    if (std::isinf(due)) {
        next.wait = Wait::Wake;
        return next;
    }
    // Never woken just before the change (it would find nothing due and sleep again); the
    // allowance keeps the clock's rounding from adding a millisecond.
    constexpr double kRounding = 1e-6;
    const double milliseconds = std::ceil((last_ + due - now) * 1000 - kRounding);
    if (milliseconds > 0) {
        next.wait = Wait::Timer;
        next.milliseconds = milliseconds;
    }
    return next;
}

}  // namespace engine
