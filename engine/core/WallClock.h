// WallClock: the time of day as the game sees it. Normally the system's clock; a headless run pins
// it to a fixed instant that moves on only with the game time the director steps, so the same
// script sees the same times on every run (and draws the same pictures from them).
#pragma once

#include <ctime>
#include <optional>

namespace engine {

class WallClock {
public:
    static WallClock& shared();

    // Whole seconds since the epoch.
    std::time_t now() const;
    // From now on `now()` answers `start` plus the whole seconds of game time stepped since.
    void pin(std::time_t start);
    // Back to the system's clock.
    void unpin() { pinned_.reset(); }

private:
    struct Pinned {
        std::time_t start;
        double gameTimeAtStart;
    };
    std::optional<Pinned> pinned_;
};

}  // namespace engine
