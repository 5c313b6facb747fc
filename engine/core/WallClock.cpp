/*
 * Answers the system's time or, once pinned, a start time advanced by the director's game time.
 */
#include "engine/core/WallClock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/EngineContext.h"

namespace engine {

WallClock& WallClock::shared() {
    return EngineContext::current().get<WallClock>();
}

std::time_t WallClock::now() const {
    if (!pinned_) return std::time(nullptr);
    const double stepped = Director::shared().getTotalTime() - pinned_->gameTimeAtStart;
    // Part seconds are dropped and negative differences count as zero: 2.9 seconds stepped add 2.
    return pinned_->start + static_cast<std::time_t>(std::floor(std::max(0.0, stepped)));
}

void WallClock::pin(std::time_t start) {
    pinned_ = Pinned{start, Director::shared().getTotalTime()};
}

}  // namespace engine
