/*
 * Checks actions that do their work in a single frame: showing and hiding, call-backs to member
 * functions and lambdas, and a node that removes itself. The tests hand actions to probes in the
 * running scene, step it, and then read the probe's state, its log, reference counts or the number
 * of running actions. The last two tests take a node out of the scene from within its own action,
 * where ownership decides whether the node still exists afterwards.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;
using action_test::Probe;

namespace {

class InstantActionTest : public action_test::ActionTest {};

// A plain reference-counted object to hand to a call-back.
class Payload : public Ref {
public:
    static Payload* create() { return createAutoreleased<Payload>(); }
    bool init() { return true; }
};

TEST_F(InstantActionTest, ShowAndHideActInTheFirstFrame) {
    Probe* node = addProbe();
    node->runAction(Hide::create());
    step();
    EXPECT_FALSE(node->isVisible());
    node->runAction(Show::create());
    step();
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(InstantActionTest, CallBacksReachTheirMemberFunctionsWithTheNodeAndTheData) {
    Probe* node = addProbe();
    Probe* other = addProbe();
    auto* data = Payload::create();
    node->expectedData = data;
    // Each call-back action runs its member function once, with the node that runs the action.
    node->runAction(CallFunc::create(node, &Probe::hit));
    // The action runs on one probe but calls a member of the other, so the entry has to appear in
    // the other's log.
    node->runAction(CallFuncN::create(other, &Probe::hitNode));
    node->runAction(CallFuncND::create(node, &Probe::hitData, data));
    int plain = 0;
    node->runAction(CallFunc::create([&plain] { ++plain; }));
    // Half a second spans many frames, so a call-back that ran again would lengthen a log or raise
    // the counter.
    step(0.5f);
    EXPECT_EQ(node->log, (std::vector<std::string>{"hit", "data:ok"}));
    EXPECT_EQ(other->log, (std::vector<std::string>{"node:other"}));
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(InstantActionTest, CallBackActionsKeepTheirTargetAndDataAliveUntilTheyAreGone) {
    RefPtr<Probe> target = Probe::create();
    RefPtr<Payload> data = Payload::create();
    step();  // the release pool lets go of the new objects
    // Counted after the pool has let go, so the differences below come from the action alone.
    const unsigned targetRefs = target->referenceCount();
    const unsigned dataRefs = data->referenceCount();

    Probe* node = addProbe();
    node->runAction(CallFuncND::create(target.get(), &Probe::hitData, data.get()));
    EXPECT_EQ(target->referenceCount(), targetRefs + 1);
    EXPECT_EQ(data->referenceCount(), dataRefs + 1);
    // One frame runs the action and drops it, which must give back both references.
    step();
    EXPECT_EQ(target->referenceCount(), targetRefs);
    EXPECT_EQ(data->referenceCount(), dataRefs);
}

TEST_F(InstantActionTest, RemoveSelfTakesTheNodeOutAndStopsItsActionsAndSchedules) {
    // Holding a reference keeps the node readable after the scene has let go of it.
    RefPtr<Probe> node = addProbe();
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; });
    // A 5 s move can't end by itself within this test, so if it stops, the removal stopped it.
    node->runAction(MoveBy::create(5, {100, 0}));
    node->runAction(RemoveSelf::create());
    step();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    const int ticksAtRemoval = ticks;
    const float x = node->getPositionX();
    // Putting the node back shows that its schedule and its move were discarded, not merely paused
    // while it was away.
    scene()->addChild(node.get());
    step(1);
    EXPECT_EQ(ticks, ticksAtRemoval);
    EXPECT_EQ(node->getPositionX(), x);
}

TEST_F(InstantActionTest, RemoveSelfOnTheOnlyReferenceFreesTheNodeCleanly) {
    // Unlike the test above, this one holds no reference, so nothing here keeps the node alive
    // once it leaves the scene.
    Probe* node = addProbe();
    node->runAction(RemoveSelf::create());
    step(0.1f);  // ASan reports any use of the node after it was freed
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
