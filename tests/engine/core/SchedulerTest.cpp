#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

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
    scheduler.update(1.2f);  // crosses 0.5, 1.0 and 1.5
    EXPECT_EQ(target.calls.size(), 3u);
}

TEST(Scheduler, RepeatCountsExtraFiringsAndOnceFiresAfterItsDelay) {
    engine::Scheduler scheduler;
    Target repeated, once;
    scheduler.schedule({&repeated, &Target::onTick}, &repeated, 0.1f, 2, 0, false);
    scheduler.schedule({&once, &Target::onTick}, &once, 0, 0, 0.3f, false);
    for (int i = 0; i < 10; ++i) scheduler.update(0.1f);
    EXPECT_EQ(repeated.calls.size(), 3u);
    EXPECT_EQ(once.calls.size(), 1u);
}

TEST(Scheduler, PriorityOrderAndPausedTargets) {
    engine::Scheduler scheduler;
    std::vector<int> order;
    int a = 0, b = 0, c = 0;
    scheduler.scheduleUpdate(&a, engine::Callback<void(float)>([&](float) { order.push_back(1); }), 5, false);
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
        if (++frames == 2) scheduler.unschedule({&target, &Target::onTick});
    }),
                             0, false);
    for (int i = 0; i < 4; ++i) scheduler.update(0.1f);
    EXPECT_EQ(target.calls.size(), 1u);  // the update runs before timers in the same frame
    EXPECT_FALSE(scheduler.isScheduled({&target, &Target::onTick}));
    EXPECT_FALSE(scheduler.isScheduled({&target, &Target::other}));
    EXPECT_EQ(frames, 4);
}

}  // namespace
