/*
 * Checks that actions can be cloned and reversed without sharing progress. Clones of one sequence
 * run on two nodes at different times, and relative actions are played with their reverses to see
 * the node return to its start. Step takes the total time and the frame length, so the expected
 * values follow from adding up the parts' durations.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;
using action_test::Probe;

namespace {

class ActionCopyTest : public action_test::ActionTest {};

TEST_F(ActionCopyTest, EachNodeRunsItsOwnCloneOfOneAnimation) {
    Probe* first = addProbe();
    Probe* second = addProbe();
    first->setScale(0);
    second->setScale(0);
    second->setPosition(500, 0);
    // The reference keeps the pattern alive between the two clone calls; the pattern itself is
    // never run. Its parts last 0.5 + 1 + 0.5 = 2 seconds.
    RefPtr<Sequence> grow =
        Sequence::create(DelayTime::create(0.5f), EaseBackOut::create(ScaleTo::create(1, 1)),
                         Spawn::create(MoveBy::create(0.5f, {10, 0}), FadeOut::create(0.5f)),
                         CallFuncN::create(first, &Probe::hitNode));
    first->runAction(grow->clone());
    step(0.5f, 0.25f);
    second->runAction(grow->clone());  // half a second behind
    // The first node has now had 2 seconds and is done, while the second has had 1.5 and still has
    // its spawn to play.
    step(1.5f, 0.25f);
    EXPECT_EQ(first->getScale(), 1);
    EXPECT_EQ(first->getPositionX(), 10);
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(second->getNumberOfRunningActions(), 1u);
    step(0.5f, 0.25f);
    EXPECT_EQ(second->getScale(), 1);
    EXPECT_EQ(second->getPositionX(), 510);
    EXPECT_EQ(second->getOpacity(), 0);
    // The call-back's target is copied; the node it is called with is the one running the copy.
    EXPECT_EQ(first->log, (std::vector<std::string>{"node:self", "node:other"}));
}

TEST_F(ActionCopyTest, ARelativeSequenceAndItsReverseBringTheNodeBack) {
    Probe* node = addProbe();
    node->setPosition(10, 20);
    node->setOpacity(0);
    // The parts last 1 + 0.5 + 1 + 1 + 0 + 1 = 4.5 seconds, the spawn counting as its longest
    // part.
    auto* there =
        Sequence::create(MoveBy::create(1, {100, 50}), ScaleBy::create(0.5f, 2, 4),
                         Spawn::create(RotateBy::create(1, 90), JumpBy::create(0.5f, {5, 5}, 30, 2)),
                         FadeIn::create(1), Hide::create(), DelayTime::create(1));
    node->runAction(Sequence::create(there, there->reverse()));
    // Half a second into the reverse, which opens with the one-second delay, so the node is still
    // hidden and scaled.
    step(5, 0.25f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 4);
    EXPECT_FALSE(node->isVisible());
    // The remaining 4 seconds are finished in one long frame.
    step(10, 10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-4);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1);
    EXPECT_EQ(node->getRotation(), 0);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionCopyTest, AReversedSpawnEndsAllItsPartsTogether) {
    Probe* node = addProbe();
    node->setPosition(0, 0);
    node->runAction(Spawn::create(MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90))->reverse());
    step(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), -25);
    EXPECT_EQ(node->getRotation(), 0);  // the shorter part waits
    // At 0.75 s the half-second turn, which began at 0.5 s, is half done: -45 degrees.
    step(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(node->getRotation(), -45);
    step(0.25f, 0.25f);
    EXPECT_EQ(node->getRotation(), -90);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCopyTest, AbsoluteActionsHaveNoReverseAndNeitherDoesWhatHoldsThem) {
    EXPECT_EQ(MoveTo::create(1, {0, 0})->reverse(), nullptr);
    // Undoing a scale by 0 would need a factor of 1/0, so there is no reverse.
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    // One part without a reverse is enough to leave the whole sequence without one.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 1}), TintTo::create(1, {0, 0, 0}))->reverse(), nullptr);
    EXPECT_EQ(RepeatForever::create(FadeTo::create(1, 3))->reverse(), nullptr);
    EXPECT_EQ(EaseBackIn::create(RotateTo::create(1, 3))->reverse(), nullptr);
    EXPECT_NE(EaseBackIn::create(RotateBy::create(1, 3))->reverse(), nullptr);
}

}  // namespace
