// BoardHistory: the board's undo and redo steps. A step is what one gesture, one key press or one
// hint changed; it is recorded change by change while open and closed when the gesture ends. A
// new step forgets what could be redone. The oldest steps go once kMostSteps are kept.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "progress/HoleMark.h"

class BoardHistory {
public:
    static constexpr size_t kMostSteps = 1000;
    using Step = std::vector<HoleChange>;

    // Adds a change to the open step, opening one when none is.
    void record(const HoleChange& change);
    // The open step, when it changed anything, becomes the one undone next.
    void closeStep();
    // Close the open step, then hand back the step to undo (apply each change's `before`, last
    // first) or to redo (each `after`, first first); nullptr when there is none.
    const Step* undo();
    const Step* redo();
    void clear();
    // Hands back the open step, which is no longer recorded (a gesture that turned out not to
    // mark anything, such as the first finger of a two-finger tap).
    Step takeOpen();

    size_t undoCount() const { return done_.size() + (open_.empty() ? 0 : 1); }
    size_t redoCount() const { return undone_.size(); }

private:
    Step open_;
    std::deque<Step> done_;
    std::vector<Step> undone_;
};
