/*
 * Checks actions that run over time by comparing a node with its expected appearance halfway
 * through and at the end. A table pairs every action with start, middle and end values, which are
 * written as small variations of one default set, and a single loop plays each case on a probe of
 * its own. Two more tests sample the height of repeated hops and check that a zero or negative
 * duration still reaches the goal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;

namespace {

// What the interval actions change about a node.
struct Look {
    // Lies off the origin so that moving to a point and moving by an offset give different
    // results: by (100, -20) ends at (110, 0).
    Vec2 position{10, 20};
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    // Kept as an int but narrowed to a byte in applyTo(), so values have to stay within 0..255.
    int opacity = 255;
    Color3B color;

    Look at(float x, float y) const {
        return with([&](Look& l) { l.position = {x, y}; });
    }
    Look scaled(float x, float y) const {
        return with([&](Look& l) { l.scaleX = x, l.scaleY = y; });
    }
    Look turned(float degrees) const {
        return with([&](Look& l) { l.rotation = degrees; });
    }
    Look faded(int value) const {
        return with([&](Look& l) { l.opacity = value; });
    }
    Look tinted(Color3B value) const {
        return with([&](Look& l) { l.color = value; });
    }

    // Changes a copy and leaves the original alone, so one base value can serve many table rows
    // and the helpers above can be chained.
    template <typename F>
    Look with(F change) const {
        Look copy = *this;
        change(copy);
        return copy;
    }
    void applyTo(Node* node) const {
        node->setPosition(position);
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
        node->setRotation(rotation);
        node->setOpacity(static_cast<uint8_t>(opacity));
        node->setColor(color);
    }
};

// With angleModulo360 set, the angle may differ from the wanted one by whole turns.
// std::remainder() gives the signed distance to the nearest multiple of 360, so a difference of
// 359.9995 counts as -0.0005 and passes, where a plain modulo would report nearly a full turn.
// Without the flag the angle has to match exactly.
void expectLook(const Node* node, const Look& want, bool angleModulo360) {
    EXPECT_NEAR(node->getPositionX(), want.position.x, 1e-3);
    EXPECT_NEAR(node->getPositionY(), want.position.y, 1e-3);
    EXPECT_NEAR(node->getScaleX(), want.scaleX, 1e-5);
    EXPECT_NEAR(node->getScaleY(), want.scaleY, 1e-5);
    if (angleModulo360)
        EXPECT_NEAR(std::remainder(node->getRotation() - want.rotation, 360.0f), 0, 1e-3);
    else
        EXPECT_EQ(node->getRotation(), want.rotation);
    EXPECT_EQ(node->getOpacity(), want.opacity);
    EXPECT_EQ(node->getColor(), want.color);
}

struct Case {
    const char* name;
    Look start;
    // Makes the action when its case runs, so none has to outlive the steps of the cases before
    // it.
    std::function<FiniteTimeAction*()> make;  // every action lasts 1 s
    Look middle;
    Look end;
};

class IntervalActionTest : public action_test::ActionTest {};

TEST_F(IntervalActionTest, EachActionPassesItsMidpointAndEndsExactlyOnItsGoal) {
    const Look plain;
    // Middle values lie halfway between start and end, with byte values rounded: 255 to 0 gives
    // 127.5, expected as 128, and a green of 255 to 100 gives 177.5, expected as 178. Scaling by a
    // factor multiplies the start, so 2 goes to 2 * 3 = 6 by way of 4. Rotating to an angle takes
    // the shorter way round and ignores whole turns: 725 counts as 5, so its midpoint on the way
    // to 0 is 2.5.
    const Case cases[] = {
        {"move to", plain,
         [] {
             return MoveTo::create(1, {110, 220});
         },
         plain.at(60, 120), plain.at(110, 220)},
        {"move by", plain,
         [] {
             return MoveBy::create(1, {100, -20});
         },
         plain.at(60, 10), plain.at(110, 0)},
        {"scale to one factor", plain, [] { return ScaleTo::create(1, 3); }, plain.scaled(2, 2),
         plain.scaled(3, 3)},
        {"scale to two factors", plain, [] { return ScaleTo::create(1, 2, 0.5f); }, plain.scaled(1.5f, 0.75f),
         plain.scaled(2, 0.5f)},
        {"scale by", plain.scaled(2, 1), [] { return ScaleBy::create(1, 3); }, plain.scaled(4, 2),
         plain.scaled(6, 3)},
        {"rotate to", plain, [] { return RotateTo::create(1, 90); }, plain.turned(45), plain.turned(90)},
        {"rotate to across 0 upwards", plain.turned(350), [] { return RotateTo::create(1, 10); },
         plain.turned(0), plain.turned(10)},
        {"rotate to across 0 downwards", plain.turned(10), [] { return RotateTo::create(1, 350); },
         plain.turned(0), plain.turned(350)},
        {"rotate to from several turns", plain.turned(725), [] { return RotateTo::create(1, 0); },
         plain.turned(2.5f), plain.turned(0)},
        {"rotate by", plain, [] { return RotateBy::create(1, -390); }, plain.turned(-195),
         plain.turned(-390)},
        {"fade in", plain.faded(0), [] { return FadeIn::create(1); }, plain.faded(128), plain.faded(255)},
        {"fade out", plain, [] { return FadeOut::create(1); }, plain.faded(128), plain.faded(0)},
        {"fade to", plain.faded(200), [] { return FadeTo::create(1, 100); }, plain.faded(150),
         plain.faded(100)},
        {"tint to", plain,
         [] {
             return TintTo::create(1, {0, 100, 255});
         },
         plain.tinted({128, 178, 255}), plain.tinted({0, 100, 255})},
        // Three hops: halfway through the second hop is its peak.
        {"jump on the spot", plain,
         [] {
             return JumpBy::create(1, {0, 0}, 80, 3);
         },
         plain.at(10, 100), plain.at(10, 20)},
        {"jump ahead", plain,
         [] {
             return JumpBy::create(1, {100, 40}, 50, 1);
         },
         plain.at(60, 90), plain.at(110, 60)},
        {"delay", plain.faded(7), [] { return DelayTime::create(1); }, plain.faded(7), plain.faded(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new probe for each case keeps the values left by an earlier action out of the next
        // one.
        action_test::Probe* node = addProbe();
        c.start.applyTo(node);
        node->runAction(c.make());
        // Frames of 0.25 s are exact in binary, so two of them add up to exactly 0.5 and four to
        // exactly 1, with no rounding to blur the midpoint or the end.
        step(0.5f, 0.25f);
        expectLook(node, c.middle, true);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        step(0.5f, 0.25f);
        // At the end whole turns do matter: going down from 10 to 350 passes 0, yet the node has
        // to finish at 350 and not at -10.
        expectLook(node, c.end, false);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(IntervalActionTest, JumpsTouchTheGroundBetweenHops) {
    action_test::Probe* node = addProbe();
    node->setPosition(0, 0);
    node->runAction(JumpBy::create(1.5f, {0, 0}, 80, 3));
    std::vector<float> heights;
    // Twelve samples 0.125 s apart cover the 1.5 s, four to a hop. The height at a fraction f of a
    // hop is 80 * 4 * f * (1 - f), so a quarter gives 80 * 4 * 0.25 * 0.75 = 60 and the end of a
    // hop gives 0.
    for (int i = 0; i < 12; ++i) {
        step(0.125f, 0.125f);
        heights.push_back(node->getPositionY());
    }
    // Quarter, half and three quarters of each 0.5 s hop.
    const std::vector<float> want = {60, 80, 60, 0, 60, 80, 60, 0, 60, 80, 60, 0};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(heights[i], want[i], 1e-3) << "sample " << i;
}

TEST_F(IntervalActionTest, AZeroDurationActionEndsOnItsGoalInTheFirstFrame) {
    action_test::Probe* node = addProbe();
    node->runAction(MoveTo::create(0, {5, 6}));
    node->runAction(FadeTo::create(-1, 9));  // a negative duration counts as 0
    // One frame has to set both goals and remove both actions. Elapsed time divided by duration
    // gives no usable progress when the duration is 0.
    step();
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node->getOpacity(), 9);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
