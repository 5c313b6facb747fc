// The touch square: which touches become samples, their offsets and phases.
#include "gameplay/TouchLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/DirectorFixture.h"

namespace {

using engine::TouchPhase;

// The square's corner in the scene.
constexpr float kLeft = 649;
constexpr float kBottom = 292;

// A copy of one delivered touch point. The equality lets whole sequences be compared at once,
// order included.
struct Sample {
    int x;
    int y;
    TouchPoint::TouchStatus status;
    bool operator==(const Sample& o) const { return x == o.x && y == o.y && status == o.status; }
};

// GoogleTest finds this by its name and argument type, so it must stay in the namespace of Sample.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Sample& s, std::ostream* out) {
    *out << "(" << s.x << ", " << s.y << ", " << s.status << ")";
}

struct Receiver {
    std::vector<Sample> samples;
    // Copies the fields during the call, so the samples do not depend on how long the point lives.
    void onSample(TouchPoint* point) { samples.push_back({point->x, point->y, point->status}); }
};

class TouchLayerTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        layer = TouchLayer::create();
        layer->setTarget(&receiver, &Receiver::onSample);
        layer->setPosition(kLeft, kBottom);
        scene()->addChild(layer);
    }
    // A touch at an offset from the square's corner.
    void at(TouchPhase phase, float dx, float dy) { touch(phase, kLeft + dx, kBottom + dy); }

    Receiver receiver;
    TouchLayer* layer = nullptr;
};

TEST_F(TouchLayerTest, IsAnInvisibleSquareTakingSingleTouchesAtPriorityMinus128) {
    EXPECT_EQ(layer->getContentSize(), engine::Size(440, 440));
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(layer->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(layer->getTouchPriority(), -128);
    EXPECT_TRUE(director().getTouchDispatcher().isRegistered(layer));
}

// The offset is cut to whole units before the range 0 to 440 is checked, both ends included. So
// 440.5 becomes 440 and counts, and -0.6 becomes 0 and counts, while -1.5 becomes -1 and 441 stays
// 441, and both are refused.
TEST_F(TouchLayerTest, BeganTouchesOnTheSquareEdgesIncludedAreDeliveredTruncated) {
    const struct {
        float dx, dy;
        bool delivered;
        int x, y;
    } cases[] = {
        {0, 0, true, 0, 0},        {440, 440, true, 440, 440}, {441, 0, false, 0, 0},
        {0, 440.5f, true, 0, 440}, {-0.6f, 10, true, 0, 10},   {10.9f, 20.99f, true, 10, 20},
        {-5, 100, false, 0, 0},    {100, -1.5f, false, 0, 0},  {100, 441, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset (" << c.dx << ", " << c.dy << ")");
        receiver.samples.clear();
        // Handed straight to the layer, not through the dispatcher, so that the return value,
        // which claims or refuses the touch, can be checked.
        engine::Touch touch(0, {kLeft + c.dx, kBottom + c.dy});
        EXPECT_EQ(layer->onTouchBegan(&touch), c.delivered);
        if (c.delivered) {
            EXPECT_EQ(receiver.samples, (std::vector<Sample>{{c.x, c.y, TouchPoint::began}}));
        } else {
            EXPECT_TRUE(receiver.samples.empty());
        }
    }
}

// A claimed touch stays with the layer when it leaves the square. The move to x 500 is past 440
// and is dropped, yet the touch needs no new began when it returns at 430.
TEST_F(TouchLayerTest, AClaimedTouchDeliversWhileOnTheSquareAndEndsWithEnded) {
    at(TouchPhase::Began, 10, 10);
    at(TouchPhase::Moved, 200, 30);
    at(TouchPhase::Moved, 500, 30);  // outside: nothing
    at(TouchPhase::Moved, 430, 40);  // back: delivered again
    at(TouchPhase::Ended, 420, 50);
    EXPECT_EQ(receiver.samples, (std::vector<Sample>{{10, 10, TouchPoint::began},
                                                     {200, 30, TouchPoint::moved},
                                                     {430, 40, TouchPoint::moved},
                                                     {420, 50, TouchPoint::ended}}));
}

// A receiver cannot count on an ended for every began: the release at y 500 is dropped. A cancel
// inside the square arrives as ended, so the receiver cannot tell it from a release.
TEST_F(TouchLayerTest, EndAndCancelOutsideTheSquareDeliverNothingInsideTheyAreEnded) {
    at(TouchPhase::Began, 10, 10);
    at(TouchPhase::Ended, 10, 500);
    at(TouchPhase::Began, 20, 20);
    at(TouchPhase::Cancelled, 30, 30);
    EXPECT_EQ(receiver.samples,
              (std::vector<Sample>{
                  {10, 10, TouchPoint::began}, {20, 20, TouchPoint::began}, {30, 30, TouchPoint::ended}}));
}

// The claim is decided at began. The later points lie well inside the square, but the refused
// touch is not offered to the layer again.
TEST_F(TouchLayerTest, ATouchThatBeginsOutsideIsNeverSeenAgain) {
    at(TouchPhase::Began, -5, 100);
    at(TouchPhase::Moved, 100, 100);
    at(TouchPhase::Ended, 100, 100);
    EXPECT_TRUE(receiver.samples.empty());
}

TEST_F(TouchLayerTest, WithoutATargetNoTouchIsClaimed) {
    layer->setTarget(TouchLayer::Target());
    // The point is well inside the square, so only the empty target can explain the refusal.
    engine::Touch touch(0, {kLeft + 100, kBottom + 100});
    EXPECT_FALSE(layer->onTouchBegan(&touch));
}

TEST_F(TouchLayerTest, ALaterTargetReplacesTheFirst) {
    Receiver second;
    layer->setTarget(&second, &Receiver::onSample);
    tap(kLeft + 5, kBottom + 6);
    EXPECT_TRUE(receiver.samples.empty());
    // One sample for the press and one for the release.
    EXPECT_EQ(second.samples.size(), 2u);
}

}  // namespace
