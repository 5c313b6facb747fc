// FramePacer: the timing of a frame loop that sleeps between frames and whose frames come with
// the display's refreshes (a browser page) or at the animation interval (the desktop window).
// After each frame it says how to wait for the next: the next refresh while something moves, a
// timer for the next scheduled change, or nothing until something wakes the loop. At each frame
// it says how much game time to step: a planned sleep counts in full (the board's clock stays
// right), a stall beyond it is cut short, and the time slept before a wake-up (input, a
// completion) is stepped apart from the frame, before what woke it is handled, so that what the
// input starts begins at its start. Times are seconds on one steady clock.
#pragma once

namespace engine {

class FramePacer {
public:
    // A stall (a tab the browser held back, a debugger) must not jump the game by seconds.
    static constexpr double kLongestStall = 0.25;

    enum class Wait {
        NextRefresh,  // something moves or waits: the display's next refresh
        Timer,        // a scheduled change, `milliseconds` from now, then the refresh after it
        Wake,         // nothing until input or a completion wakes the loop
    };
    struct Plan {
        Wait wait = Wait::NextRefresh;
        double milliseconds = 0;
    };
    struct Step {
        double slept = 0;  // before the frame, with nothing to handle (Director::stepSleptTime)
        double dt = 0;     // the frame's own (Director::mainLoop)
    };

    // The first frame from `now` steps none of the time before it (the start, back from the
    // background).
    void restart(double now);
    // Something to handle arrived at `now` while the loop slept.
    void woken(double now);
    // A frame starts at `now`.
    Step beginFrame(double now);
    // After the frame, at `now`: the next frame is due `due` seconds after this one's start
    // (Director::secondsUntilNextFrame), frames at most every `interval` seconds.
    Plan plan(double due, double interval, double now);

private:
    double last_ = 0;     // the last frame's start
    double planned_ = 0;  // how long after it the next frame was planned
    double wokenAt_ = -1;
};

}  // namespace engine
