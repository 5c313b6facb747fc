#include "effects/StepAction.h"

#include <gtest/gtest.h>

#include "engine/actions/ActionMove.h"
#include "tests/support/DirectorFixture.h"

namespace {

using Corvane::StepAction;

class StepActionTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        node_ = engine::Node::create();
        scene()->addChild(node_);
    }

    // A new step action of `steps` over a one-second move of 100 units to the right.
    static StepAction* overMove(int steps) {
        auto* action = new StepAction();
        action->init(engine::MoveBy::create(1, {100, 0}), steps);
        action->autorelease();
        return action;
    }

    engine::Node* node_ = nullptr;
};

TEST_F(StepActionTest, TheInnerActionMovesInNEqualJumpsOncePerFrameAtMost) {
    StepAction* action = overMove(4);
    EXPECT_EQ(action->getDuration(), 0);
    node_->runAction(action);
    // Frames of 1/8 s: a jump in the first frame after each quarter mark, not on the mark.
    const float expected[] = {0, 0, 25, 25, 50, 50, 75, 75, 100};
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        step(0.125f, 0.125f);
        EXPECT_FLOAT_EQ(node_->getPositionX(), expected[frame]) << "after frame " << frame + 1;
    }
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u) << "done with the inner action";
}

TEST_F(StepActionTest, OneLongFrameStillMakesOneJump) {
    node_->runAction(overMove(4));
    step(0.125f, 0.125f);
    step(0.625f, 0.625f);  // t goes from 1/8 to 3/4, past two marks
    EXPECT_FLOAT_EQ(node_->getPositionX(), 25);
    step(0.125f, 0.125f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 50);
}

TEST_F(StepActionTest, CopyAndReverseKeepTheStepsOverTheirOwnInnerAction) {
    engine::RefPtr<StepAction> original = overMove(4);
    engine::RefPtr<StepAction> copy = original->clone();
    engine::RefPtr<StepAction> reversed = original->reverse();
    ASSERT_TRUE(copy && reversed);
    EXPECT_EQ(copy->getSteps(), 4);
    EXPECT_EQ(reversed->getSteps(), 4);
    EXPECT_NE(copy->getInnerAction(), original->getInnerAction());

    node_->runAction(reversed.get());
    step(0.375f, 0.375f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), -25);

    // Destroying the step action lets go of the inner one.
    engine::RefPtr<engine::ActionInterval> inner = copy->getInnerAction();
    const unsigned held = inner->referenceCount();
    copy.reset();
    EXPECT_EQ(inner->referenceCount(), held - 1);
}

}  // namespace
