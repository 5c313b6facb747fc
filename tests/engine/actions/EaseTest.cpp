/*
 * Checks easing curves wrapped around interval actions, first by sampling a curve directly and
 * then by running whole actions frame by frame. A table gives a factory and the expected extremes
 * for four curves, and the sampling tests read a curve's value from the x position of a node that
 * moves from 0 to 1000. The last two tests let step() drive a scale and a sequence, to see that an
 * overshoot or an early dip below zero disturbs neither the final value nor the call-back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;
using action_test::Probe;

namespace {

using MakeEase = std::function<ActionEase*(ActionInterval*)>;

struct EaseKind {
    const char* name;
    MakeEase make;
    float lowest;  // of the eased curve over 0..1
    float highest;
};

// The samples in CurvesFollowTheUsualFormulas pick their curve by its index here, so a new entry
// belongs at the end.
const EaseKind kEases[] = {
    {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.1f, 1},
    {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0, 1.1f},
    {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }, -0.1f, 1.1f},
    {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0, 1},
};

class EaseTest : public action_test::ActionTest {
protected:
    // The eased progress at `t`, read off a 0..1000 move so that a node shows it.
    float eased(const MakeEase& make, float t) {
        // No action manager takes part: startWithTarget() and update() are called by hand, so t is
        // the progress itself. The node goes back to 0 first, because it still stands where the
        // previous sample left it.
        RefPtr<ActionEase> ease = make(MoveTo::create(1, {1000, 0}));
        node->setPosition(0, 0);
        ease->startWithTarget(node.get());
        ease->update(t);
        return node->getPositionX() / 1000;
    }
    RefPtr<Probe> node = Probe::create();
};

TEST_F(EaseTest, CurvesStartAtZeroEndAtOneAndStayInTheirRange) {
    for (const EaseKind& kind : kEases) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(eased(kind.make, 0), 0);
        EXPECT_EQ(eased(kind.make, 1), 1);
        float lowest = 0, highest = 0;
        for (int i = 0; i <= 1000; ++i) {
            const float value = eased(kind.make, i / 1000.0f);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_NEAR(lowest, kind.lowest, 2e-3);
        EXPECT_NEAR(highest, kind.highest, 2e-3);
    }
}

TEST_F(EaseTest, CurvesFollowTheUsualFormulas) {
    struct Sample {
        int kind;
        float t;
        float value;
    };
    // Back out mirrors back in: 1 - (-0.0876975) = 1.0876975 at t = 0.5. The first arc of the
    // bounce is 7.5625 * t * t, so t = 0.2 gives 0.3025.
    const Sample samples[] = {
        {0, 0.5f, -0.0876975f}, {1, 0.5f, 1.0876975f}, {2, 0.25f, -0.0996818f}, {2, 0.75f, 1.0996818f},
        {3, 0.2f, 0.3025f},     {3, 1 / 2.75f, 1},     {3, 0.5f, 0.765625f},    {3, 0.9f, 0.988125f},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(kEases[s.kind].name);
        EXPECT_NEAR(eased(kEases[s.kind].make, s.t), s.value, 1e-4) << "t = " << s.t;
    }
}

TEST_F(EaseTest, AnOvershootingScaleSettlesExactlyOnItsGoal) {
    Probe* ball = addProbe();
    ball->setScale(0);
    ball->runAction(EaseBackOut::create(ScaleTo::create(0.4f, 1)));
    float highest = 0;
    // The frames have to outlast the 0.4 s action, since the checks after the loop expect it to be
    // finished.
    for (int frame = 0; frame < 30; ++frame) {
        step();
        highest = std::max(highest, ball->getScale());
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_EQ(ball->getScale(), 1);
    EXPECT_EQ(ball->getNumberOfRunningActions(), 0u);
}

TEST_F(EaseTest, AnEasedSequenceStillCallsItsCallBackOnceAtTheEnd) {
    Probe* probe = addProbe();
    probe->setPosition(0, 0);
    probe->runAction(EaseBackIn::create(
        Sequence::create(MoveBy::create(1, {100, 0}), CallFunc::create(probe, &Probe::hit))));
    // Halfway, the eased progress is about -0.088, which puts the 100-wide move near x = -8.8.
    step(0.5f, 0.25f);
    EXPECT_LT(probe->getPositionX(), 0);  // pulled back first
    EXPECT_TRUE(probe->log.empty());
    // Runs for 1 s although 0.5 s is left, so that a second call in the surplus frames would show
    // up in the log.
    step(1, 0.25f);
    EXPECT_EQ(probe->getPositionX(), 100);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"hit"}));
}

}  // namespace
