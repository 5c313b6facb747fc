/*
 * Checks that a pinned wall clock advances with stepped game time and that an unpinned one follows
 * the system time.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/support/DirectorFixture.h"

namespace {

class WallClockTest : public testing_support::DirectorFixture {
protected:
    engine::WallClock& clock() { return engine::WallClock::shared(); }
};

TEST_F(WallClockTest, APinnedClockMovesOnlyWithTheGameTimeStepped) {
    step(2.5f);  // game time before the pin does not count
    clock().pin(1000);
    EXPECT_EQ(clock().now(), 1000);
    step(0.9f);
    EXPECT_EQ(clock().now(), 1000);
    // The steps since the pin add up to 1.1, and only whole seconds show. After the step of 3 the
    // sum is 4.1, hence 1004.
    step(0.2f);
    EXPECT_EQ(clock().now(), 1001);
    step(3);
    EXPECT_EQ(clock().now(), 1004);
}

TEST_F(WallClockTest, UnpinnedItIsTheSystemsClock) {
    clock().pin(1000);
    clock().unpin();
    const std::time_t before = std::time(nullptr);
    const std::time_t now = clock().now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
}

}  // namespace
