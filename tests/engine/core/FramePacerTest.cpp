/*
 * Checks how the wait between frames is chosen and how the time that passed is then reported,
 * using made-up clock readings in seconds. The order of calls is `restart`, `beginFrame`, `plan`,
 * perhaps `woken`, then `beginFrame` again, whose result depends on the plan made before it.
 */
#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>

#include <limits>

using engine::FramePacer;

namespace {

constexpr double kInterval = 1.0 / 60;
constexpr double kForever = std::numeric_limits<double>::infinity();

TEST(FramePacerTest, TheNextFrameWaitsForTheRefreshATimerOrAWakeUp) {
    // `due` counts from the start of the frame, so the time the frame took is subtracted: 500 - 4
    // = 496 ms. A fraction is rounded up, 496.5 to 497, so the timer never fires early.
    const struct {
        const char* what;
        double due;
        double frameTook;
        FramePacer::Wait wait;
        double milliseconds;
    } cases[] = {
        {"something moves", 0, 0.004, FramePacer::Wait::NextRefresh, 0},
        {"due within the interval", 0.01, 0.004, FramePacer::Wait::NextRefresh, 0},
        {"the board's next second", 0.5, 0.004, FramePacer::Wait::Timer, 496},
        {"never woken just before the change", 0.5005, 0.004, FramePacer::Wait::Timer, 497},
        {"the frame took past the change", 0.02, 0.03, FramePacer::Wait::NextRefresh, 0},
        {"only input can change anything", kForever, 0.004, FramePacer::Wait::Wake, 0},
    };
    for (const auto& c : cases) {
        FramePacer pacer;
        pacer.restart(10);
        pacer.beginFrame(10);
        const FramePacer::Plan plan = pacer.plan(c.due, kInterval, 10 + c.frameTook);
        EXPECT_EQ(plan.wait, c.wait) << c.what;
        EXPECT_DOUBLE_EQ(plan.milliseconds, c.milliseconds) << c.what;
    }
}

TEST(FramePacerTest, APlannedSleepCountsInFullAndAStallBeyondItIsCutShort) {
    FramePacer pacer;
    pacer.restart(0);
    pacer.beginFrame(0);
    pacer.plan(0.9, kInterval, 0.002);
    EXPECT_NEAR(pacer.beginFrame(0.91).dt, 0.91, 1e-9) << "the board's clock keeps the whole sleep";

    pacer.plan(0, kInterval, 0.92);
    // The plan was for the next refresh, yet 5 s went by. Only the longest allowed stall plus one
    // interval is counted.
    const FramePacer::Step stalled = pacer.beginFrame(5.91);
    EXPECT_NEAR(stalled.dt, FramePacer::kLongestStall + kInterval, 1e-9);
    EXPECT_EQ(stalled.slept, 0);

    pacer.restart(100);  // back from the background
    EXPECT_NEAR(pacer.beginFrame(100.016).dt, 0.016, 1e-9);
}

TEST(FramePacerTest, TheTimeSleptBeforeAWakeUpIsSteppedApartFromTheFrame) {
    FramePacer pacer;
    pacer.restart(0);
    pacer.beginFrame(0);
    pacer.plan(0.9, kInterval, 0.002);
    pacer.woken(0.4);
    // The first wake-up stands. Taking the later one would give 0.41 s slept and a step of 0.006
    // s.
    pacer.woken(0.41);  // a second event before the frame
    const FramePacer::Step woken = pacer.beginFrame(0.416);
    EXPECT_NEAR(woken.slept, 0.4, 1e-9);
    EXPECT_NEAR(woken.dt, 0.016, 1e-9);

    // A still screen sleeps as long as nobody comes; all of it is game time.
    pacer.plan(kForever, kInterval, 0.42);
    pacer.woken(60.416);
    // The sleep runs from the frame start at 0.416 to the wake-up at 60.416, exactly 60 s.
    const FramePacer::Step late = pacer.beginFrame(60.43);
    EXPECT_NEAR(late.slept, 60, 1e-9);
    EXPECT_NEAR(late.dt, 0.014, 1e-9);

    pacer.plan(0, kInterval, 60.44);
    EXPECT_EQ(pacer.beginFrame(60.446).slept, 0) << "a wake-up counts once";
}

}  // namespace
