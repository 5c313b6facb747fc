/*
 * Tests how sequences, spawns and endless repeats share out time among their parts. Call-backs
 * placed between the parts log the node's position at the moment they run, which shows both the
 * order and the state each part found. Many cases use a frame longer than a part, so that time
 * left over has to be carried on to the next part or round. Others use quarter-second frames to
 * check positions along the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;
using action_test::Probe;

namespace {

class CompositionTest : public action_test::ActionTest {
protected:
    // A call-back part that writes `what` and the node's position to the shared log.
    CallFunc* note(Node* node, std::string what) {
        // The position is read when the call-back runs, not when the action is built. The fixture
        // and node are captured as plain pointers, so both must still exist then. The cast drops
        // fractions, which keeps the log text simple.
        return CallFunc::create([this, node, what] {
            log.push_back(what + "@" + std::to_string(static_cast<int>(node->getPositionX())) + "," +
                          std::to_string(static_cast<int>(node->getPositionY())));
        });
    }
    std::vector<std::string> log;
};

TEST_F(CompositionTest, OneLongStepFinishesEveryPartInOrderAndCallsEachCallBackOnce) {
    Probe* node = addProbe();
    node->setPosition(0, 0);
    node->runAction(Sequence::create({
        note(node, "start"),
        MoveTo::create(1, {100, 0}),
        note(node, "moved"),
        // Starts from where the move left the node, not from where it was when the sequence began.
        MoveBy::create(1, {0, 50}),
        CallFuncN::create(node, &Probe::hitNode),
        Sequence::create(ScaleTo::create(0.5f, 2), note(node, "inner")),
        FadeTo::create(1, 0),
        DelayTime::create(2),
        note(node, "end"),
    }));
    // The parts add up to 1 + 1 + 0.5 + 1 + 2 = 5.5 seconds, so this single frame covers them all.
    step(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"start@0,0", "moved@100,0", "inner@100,50", "end@100,50"}));
    EXPECT_EQ(node->log, (std::vector<std::string>{"node:self"}));
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    step(1);
    EXPECT_EQ(log.size(), 4u);  // nothing runs twice
}

TEST_F(CompositionTest, PartsPlayOneAfterAnotherFrameByFrame) {
    Probe* node = addProbe();
    node->setPosition(0, 0);
    node->runAction(
        Sequence::create(DelayTime::create(0.5f), MoveBy::create(1, {100, 0}), note(node, "done")));
    step(0.5f, 0.25f);
    EXPECT_EQ(node->getPositionX(), 0);
    step(0.75f, 0.25f);  // three quarters of the move
    EXPECT_FLOAT_EQ(node->getPositionX(), 75);
    EXPECT_TRUE(log.empty());
    step(0.25f, 0.25f);  // the call-back runs in the frame that ends the move
    EXPECT_EQ(log, (std::vector<std::string>{"done@100,0"}));
}

TEST_F(CompositionTest, AStepThatCrossesABoundaryCarriesTheRestIntoTheNextPart) {
    Probe* node = addProbe();
    node->setPosition(0, 0);
    node->runAction(Sequence::create(MoveBy::create(1, {100, 0}), MoveBy::create(1, {0, 100})));
    // The first move takes 1 second of the frame and the remaining 0.5 goes to the second, which
    // gets half-way.
    step(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50);
}

TEST_F(CompositionTest, InstantPartsAtTheStartRunInTheFirstFrameAndAllInstantSequencesEndThere) {
    Probe* node = addProbe();
    node->runAction(Sequence::create(Hide::create(), note(node, "a"), Show::create(), note(node, "b")));
    // Parts without duration need no time, so one frame plays all four and ends the sequence.
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"a@0,0", "b@0,0"}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, SequenceOfMissingPartIsNone) {
    // A null part makes the whole composite null instead of being left out, and a wrapper around
    // null is null too.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
}

TEST_F(CompositionTest, SpawnPlaysItsPartsTogetherForAsLongAsTheLongest) {
    Probe* node = addProbe();
    node->setPosition(0, 0);
    auto* spawn = Spawn::create(MoveTo::create(1, {100, 0}), RotateBy::create(0.5f, 90), note(node, "now"));
    EXPECT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    step(0.25f, 0.25f);
    // The call-back is listed after the move, so it already sees the first quarter second: 25 of
    // 100.
    EXPECT_EQ(log, (std::vector<std::string>{"now@25,0"}));
    EXPECT_FLOAT_EQ(node->getRotation(), 45);
    step(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75);
    // The turn ended at 0.5 s and keeps its final value while the longer move plays on.
    EXPECT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(0.25f, 0.25f);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(CompositionTest, SpawnInsideASequenceFinishesWithinOneLongStep) {
    Probe* node = addProbe();
    node->setPosition(0, 0);
    node->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.3f, {137, 243}), RotateBy::create(0.3f, -390)),
        Spawn::create(MoveTo::create(0.1f, {147, 243}), RotateBy::create(0.1f, 30)), note(node, "settled")));
    // The spawns last 0.3 + 0.1 = 0.4 seconds, so both finish in this frame.
    step(5, 5);
    EXPECT_EQ(node->getPosition(), Vec2(147, 243));
    // -390 + 30 = -360: the angle is kept as a running sum and not wrapped to 0.
    EXPECT_FLOAT_EQ(node->getRotation(), -360);
    EXPECT_EQ(log, (std::vector<std::string>{"settled@147,243"}));
}

TEST_F(CompositionTest, RepeatForeverCarriesTheOverrunIntoTheNextRound) {
    Probe* node = addProbe();
    node->setPosition(0, 0);
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1, {100, 0}), CallFunc::create([&rounds] { ++rounds; }))));
    step(2.5f, 2.5f);  // two whole rounds and half of the third, in one step
    EXPECT_EQ(rounds, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 250);
    // Two frames of 0.75 bring the total to 4 seconds, so rounds three and four are complete and
    // the position is 4 x 100.
    step(1.5f, 0.75f);
    EXPECT_EQ(rounds, 4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 400);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // it never ends by itself
    node->stopAllActions();
    step(1);
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, RepeatForeverOfInstantsPlaysOneRoundPerFrame) {
    Probe* node = addProbe();
    int calls = 0;
    // A round of instants uses up no time, so repeating while time is left would never finish. One
    // round per frame bounds it, and five frames give five calls.
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&calls] { ++calls; }))));
    step(5 * kDt);
    EXPECT_EQ(calls, 5);
}

}  // namespace
