/*
 * Counts live instances of a small type to show that draining the pool destroys an object nobody
 * retained, while one held by a RefPtr survives with that single reference.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

namespace {

struct Counted : engine::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};
int Counted::alive = 0;

TEST(ReleasePool, DropsUnretainedObjectsAndKeepsRetainedOnes) {
    auto* dropped = engine::createAutoreleased<Counted>();
    engine::RefPtr<Counted> kept = engine::createAutoreleased<Counted>();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(Counted::alive, 2);
    // The dropped pointer dangles from here on.
    engine::ReleasePool::shared().drain();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
