/*
 * Drives a Scheduler by hand with fixed time steps and checks which callbacks run, how often and
 * in what order. Interval timers go through schedule with a target and method, per-frame callbacks
 * through scheduleUpdate with an owner pointer and a priority. The last test asks for the time
 * until the next due callback, which an idle loop could wait for. Every test has its own
 * scheduler, so time starts at zero in each.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

struct Target {
    std::vector<float> calls;
    void onTick(float dt) { calls.push_back(dt); }
    void other(float) {}
};

TEST(Scheduler, IntervalCallbacksCatchUpAcrossALargeDt) {
    engine::Scheduler scheduler;
    Target target;
    scheduler.schedule({&target, &Target::onTick}, &target, 0.5f, engine::Scheduler::kRepeatForever, 0,
                       false);
    scheduler.update(0.4f);
    EXPECT_TRUE(target.calls.empty());
    // The total is now 1.6, so one update fires the timer three times; the next firing would be at
    // 2.0.
    scheduler.update(1.2f);  // crosses 0.5, 1.0 and 1.5
    EXPECT_EQ(target.calls.size(), 3u);
}

TEST(Scheduler, RepeatCountsExtraFiringsAndOnceFiresAfterItsDelay) {
    engine::Scheduler scheduler;
    Target repeated, once;
    // A repeat count of 2 means two firings after the first, three in all.
    scheduler.schedule({&repeated, &Target::onTick}, &repeated, 0.1f, 2, 0, false);
    // With interval 0 and repeat 0 the delay alone decides when the single firing comes.
    scheduler.schedule({&once, &Target::onTick}, &once, 0, 0, 0.3f, false);
    // Ten steps reach about 1.0, well past the last expected firing of both timers, so a timer
    // that failed to stop would show up in the counts.
    for (int i = 0; i < 10; ++i) scheduler.update(0.1f);
    EXPECT_EQ(repeated.calls.size(), 3u);
    EXPECT_EQ(once.calls.size(), 1u);
}

TEST(Scheduler, PriorityOrderAndPausedTargets) {
    engine::Scheduler scheduler;
    std::vector<int> order;
    int a = 0, b = 0, c = 0;
    scheduler.scheduleUpdate(&a, engine::Callback<void(float)>([&](float) { order.push_back(1); }), 5, false);
    // Lower priority values run first, so -5 precedes the two callbacks at 5, which keep their
    // order of registration.
    scheduler.scheduleUpdate(&b, engine::Callback<void(float)>([&](float) { order.push_back(2); }), -5,
                             false);
    scheduler.scheduleUpdate(&c, engine::Callback<void(float)>([&](float) { order.push_back(3); }), 5, true);
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    scheduler.resumeTarget(&c);
    order.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST(Scheduler, UnschedulingInsideACallbackStopsItAndLeavesOthers) {
    engine::Scheduler scheduler;
    Target target;
    int frames = 0;
    scheduler.schedule({&target, &Target::onTick}, &target, 0, engine::Scheduler::kRepeatForever, 0, false);
    int owner = 0;
    scheduler.scheduleUpdate(&owner, engine::Callback<void(float)>([&](float) {
        // In frame 1 the timer fires after this callback. In frame 2 it is unscheduled before its
        // turn, which leaves one call.
        if (++frames == 2) scheduler.unschedule({&target, &Target::onTick});
    }),
                             0, false);
    for (int i = 0; i < 4; ++i) scheduler.update(0.1f);
    EXPECT_EQ(target.calls.size(), 1u);  // the update runs before timers in the same frame
    EXPECT_FALSE(scheduler.isScheduled({&target, &Target::onTick}));
    // Same target but a method that was not scheduled: the lookup has to tell the two apart.
    EXPECT_FALSE(scheduler.isScheduled({&target, &Target::other}));
    EXPECT_EQ(frames, 4);
}

}  // namespace

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// When a frame is next due: per-frame call-backs every frame unless they say they are quiet,
// interval call-backs at their time, paused targets and an empty scheduler never.
TEST(SchedulerDue, PerFrameCallbacksAreDueEveryFrameUnlessQuietAndTimersAtTheirTime) {
    engine::Scheduler scheduler;
    EXPECT_EQ(scheduler.secondsUntilDue(), kNever);
    scheduler.quietFor(5);  // outside a call-back: nothing to apply it to

    Target timer;
    scheduler.schedule({&timer, &Target::onTick}, &timer, 1.0f, engine::Scheduler::kRepeatForever, 0, false);
    EXPECT_DOUBLE_EQ(scheduler.secondsUntilDue(), 1.0);
    // The steps in this test are binary fractions, so the timer's remaining time can be compared
    // closely.
    scheduler.update(0.25f);
    EXPECT_DOUBLE_EQ(scheduler.secondsUntilDue(), 0.75);

    double quiet = 0.5;
    int target = 0;
    int calls = 0;
    scheduler.scheduleUpdate(&target, engine::Callback<void(float)>([&](float) {
        ++calls;
        if (quiet > 0) scheduler.quietFor(quiet);
    }),
                             0, false);
    EXPECT_EQ(scheduler.secondsUntilDue(), 0) << "not yet run, so not yet quiet";
    // The timer has run 0.5 of its 1.0 and the callback has just asked for 0.5 of quiet, so both
    // are due in 0.5.
    scheduler.update(0.25f);
    EXPECT_NEAR(scheduler.secondsUntilDue(), 0.5, 1e-6);
    // The callback renews its 0.5 of quiet, while the timer has 1.0 - 0.625 = 0.375 left, and the
    // smaller value is reported.
    scheduler.update(0.125f);  // it still runs with every frame there is
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(scheduler.secondsUntilDue(), 0.375, 1e-6) << "the timer is due first";
    quiet = 0;
    scheduler.update(0.125f);
    EXPECT_EQ(scheduler.secondsUntilDue(), 0) << "a quiet word holds only until the next call";

    scheduler.pauseTarget(&target);
    scheduler.pauseTarget(&timer);
    EXPECT_EQ(scheduler.secondsUntilDue(), kNever);
}

}  // namespace
