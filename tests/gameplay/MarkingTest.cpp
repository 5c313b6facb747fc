// The marking rule: which hole a sample names, placing and removing balls and crosses, painting
// along a drag, the last-changed-hole rule and the recount.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/TouchPoint.h"
#include "tests/gameplay/BoardFixture.h"

namespace {

using board_testing::BoardFixture;
using board_testing::Hole;
using board_testing::Mark;
using engine::TouchPhase;

class Marking : public BoardFixture {
protected:
    // The 5 x 5 board, playable, with no sound counted yet.
    void SetUp() override {
        BoardFixture::SetUp();
        play(board_testing::kFirst5x5);
        forgetSounds();
    }
    // Hands a point straight to the board in board units, past the touch dispatch. The default
    // status makes a call the first sample of a new gesture.
    void sample(int x, int y, TouchPoint::TouchStatus status = TouchPoint::began) {
        TouchPoint* point = TouchPoint::create();
        point->x = x;
        point->y = y;
        point->status = status;
        board_->onPinTouch(point);
    }
    std::vector<Mark> marks(const std::vector<Hole>& holes) const {
        std::vector<Mark> found;
        for (const Hole& hole : holes) found.push_back(markAt(hole));
        return found;
    }
    // Taps each hole with its tool, then takes the ball tool again.
    void setMarks(const std::vector<std::pair<Hole, int>>& marks) {
        for (const auto& [hole, tool] : marks) {
            useTool(tool);
            tapHole(hole);
        }
        useTool(MainGame::kBallTool);
    }
};

TEST_F(Marking, SamplesNameTheHoleUnderThemAndOffTheBoardNothing) {
    // The cases fit holes 86 units wide on a 430-unit board, with y growing upwards and row 0 at
    // the top: (86, 0) is column 86 / 86 = 1, row 4 - 0 = 4, and (200, 200) is column 2, row 4 - 2
    // = 2. Position 430 is already outside.
    const struct {
        int x, y;
        bool marks;
        Hole hole;
    } cases[] = {
        {85, 429, true, {0, 0}}, {85, 430, false, {}},     {86, 0, true, {1, 4}},
        {430, 10, false, {}},    {200, 200, true, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        forgetSounds();
        sample(c.x, c.y);
        EXPECT_EQ(played("drop"), c.marks ? 1 : 0);
        if (c.marks) {
            EXPECT_EQ(markAt(c.hole), Mark::Ball);
            EXPECT_EQ(board_->getLastCol(), c.hole.first);
            EXPECT_EQ(board_->getLastRow(), c.hole.second);
        }
    }
}

TEST_F(Marking, ABallGrowsInTheTappedHoleAndTheNextTapThereTakesItBack) {
    const Hole first{1, 1};
    tapHole(first);
    engine::Sprite* pin = board_->getPin(1, 1);
    EXPECT_EQ(markAt(first), Mark::Ball);
    EXPECT_EQ(played("drop"), 1);
    EXPECT_LT(pin->getScale(), 0.2f);
    step(0.2f);
    EXPECT_FLOAT_EQ(pin->getScale(), 2.4f * 0.25f);

    // A new gesture acts on the hole changed last (it used to wait for another hole first).
    forgetSounds();
    tapHole(first);
    EXPECT_EQ(markAt(first), Mark::Empty);
    EXPECT_EQ(pin->getScale(), 1);
    EXPECT_EQ(played("drop"), 1);
}

TEST_F(Marking, WithinOneGestureTheHoleChangedLastIsLeftAlone) {
    // The finger wanders inside the hole it just painted, and back to it over another one.
    const engine::Vec2 at = holeAt({1, 1});
    touch(engine::TouchPhase::Began, at.x, at.y);
    touch(engine::TouchPhase::Moved, at.x + 5, at.y - 5);
    EXPECT_EQ(markAt({1, 1}), Mark::Ball);
    EXPECT_EQ(played("drop"), 1);
    const engine::Vec2 next = holeAt({2, 1});
    touch(engine::TouchPhase::Moved, next.x, next.y);
    touch(engine::TouchPhase::Moved, at.x, at.y);
    touch(engine::TouchPhase::Ended, at.x, at.y);
    EXPECT_EQ(marks({{1, 1}, {2, 1}}), (std::vector<Mark>{Mark::Ball, Mark::Ball}));
}

TEST_F(Marking, ADragFromAnEmptyHolePaintsOnlyTheEmptyHolesItCrosses) {
    setMarks({{{1, 0}, MainGame::kBallTool}, {{3, 0}, MainGame::kCrossTool}});
    drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // Painting neither toggles nor overwrites: the ball in column 1 and the cross in column 3
    // stay, and the drag goes on beyond them.
    EXPECT_EQ(marks({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}),
              (std::vector<Mark>{Mark::Ball, Mark::Ball, Mark::Ball, Mark::Cross, Mark::Ball}));
}

TEST_F(Marking, ADragFromABallRemovesOnlyThatBall) {
    // {0, 1} must not be marked last: as the last-changed hole it would ignore the drag's first
    // sample and keep its ball.
    setMarks({{{0, 1}, MainGame::kBallTool}, {{2, 1}, MainGame::kBallTool}});
    drag({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    // After a removal the rest of the drag changes nothing: it neither paints columns 1 and 3 nor
    // takes the ball in column 2.
    EXPECT_EQ(marks({{0, 1}, {1, 1}, {2, 1}, {3, 1}}),
              (std::vector<Mark>{Mark::Empty, Mark::Empty, Mark::Ball, Mark::Empty}));
}

TEST_F(Marking, ATouchOnTheOtherToolsMarkLeavesItAndPaintsNothingAfter) {
    const struct {
        int markTool, touchTool;
    } cases[] = {{MainGame::kBallTool, MainGame::kCrossTool}, {MainGame::kCrossTool, MainGame::kBallTool}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markTool);
        // The far mark moves the last-changed hole away from the one the drag begins on.
        setMarks({{{0, row}, c.markTool}, {{4, row}, c.markTool}});
        const Mark mark = markAt({0, row});
        useTool(c.touchTool);
        drag({{0, row}, {1, row}});
        EXPECT_FALSE(board_->isDragPlaces());
        EXPECT_EQ(marks({{0, row}, {1, row}}), (std::vector<Mark>{mark, Mark::Empty}));
        ++row;
    }
}

TEST_F(Marking, TheCrossToolRemovesItsOwnCross) {
    useTool(MainGame::kCrossTool);
    tapHole({2, 3});
    EXPECT_EQ(markAt({2, 3}), Mark::Cross);
    // A detour to another hole, since a repeated tap on {2, 3} would be ignored.
    tapHole({0, 0});
    tapHole({2, 3});
    EXPECT_EQ(markAt({2, 3}), Mark::Empty);
}

TEST_F(Marking, TheCountFollowsEveryChangeAndCrossesNeverCountAgainst) {
    const std::vector<Hole> filled = holes(true), empty = holes(false);
    ASSERT_FALSE(filled.empty());
    ASSERT_FALSE(empty.empty());
    const int total = 25;
    // With no marks set, the filled holes are exactly the wrong ones; an unmarked empty hole
    // counts as a match.
    EXPECT_EQ(board_->getMismatchCount(), static_cast<int>(filled.size()));

    tapHole(filled[0]);
    EXPECT_EQ(board_->getMismatchCount(), static_cast<int>(filled.size()) - 1);
    // The stray ball cancels the gain of the correct one: n, then n - 1, then n again. The cross
    // goes on empty.back(), a hole without a ball, and changes nothing.
    tapHole(empty[0]);
    EXPECT_EQ(board_->getMismatchCount(), static_cast<int>(filled.size()));
    useTool(MainGame::kCrossTool);
    tapHole(empty.back());
    EXPECT_EQ(board_->getMismatchCount(), static_cast<int>(filled.size()));
    EXPECT_EQ(board_->getMatchCount() + board_->getMismatchCount(), total);
}

TEST_F(Marking, ABoardWithEveryFilledHoleBalledIsCompleteOneStrayBallKeepsItOpen) {
    useTool(MainGame::kCrossTool);
    const std::vector<Hole> empty = holes(false);
    tapHole(empty[0]);
    useTool(MainGame::kBallTool);
    tapHole(empty[1]);
    const std::vector<Hole> filled = holes(true);
    // An empty exception list fills in the whole picture, so the one mismatch left is the stray
    // ball.
    ballEveryFilledHoleBut({});
    EXPECT_EQ(board_->getMismatchCount(), 1);
    EXPECT_FALSE(data().isSolved);
    EXPECT_FALSE(data().isPaused);

    tapHole(empty[1]);  // removes the stray ball
    EXPECT_EQ(board_->getMismatchCount(), 0);
    EXPECT_EQ(board_->getMatchCount(), 25);
    EXPECT_TRUE(data().isSolved);
    EXPECT_TRUE(data().isPaused);
    EXPECT_EQ(markAt(empty[0]), Mark::Cross);
}

TEST_F(Marking, TheSampleThatPlacesTheLastBallCompletesAndLaterSamplesAreIgnored) {
    const std::vector<Hole> filled = holes(true), empty = holes(false);
    // Leave two filled holes and drag across them; the gesture goes on over an empty hole.
    ballEveryFilledHoleBut({filled[0], filled[1]});
    ASSERT_EQ(board_->getMismatchCount(), 2);
    const engine::Vec2 a = holeAt(filled[0]), b = holeAt(filled[1]), c = holeAt(empty[0]);
    // Driven by single phases instead of drag(), so the state can be checked while the finger is
    // still down: the second sample already solves the board.
    touch(TouchPhase::Began, a.x, a.y);
    touch(TouchPhase::Moved, b.x, b.y);
    EXPECT_TRUE(data().isSolved);
    forgetSounds();
    touch(TouchPhase::Moved, c.x, c.y);
    touch(TouchPhase::Ended, c.x, c.y);
    EXPECT_EQ(markAt(empty[0]), Mark::Empty);
    EXPECT_EQ(played("drop"), 0);
}

TEST_F(Marking, TouchesDuringTheCountdownChangeNothing) {
    open(board_testing::kFirst5x5);
    step(2);
    forgetSounds();
    tapHole({0, 0});
    drag({{1, 1}, {2, 1}});
    EXPECT_EQ(marks({{0, 0}, {1, 1}, {2, 1}}), (std::vector<Mark>{Mark::Empty, Mark::Empty, Mark::Empty}));
    EXPECT_EQ(played("drop"), 0);
    EXPECT_EQ(board_->getLastCol(), -1);
}

TEST_F(Marking, ADragBackOverAGrowingBallLetsItGrowToFullSize) {
    // The third sample returns while the first ball is still growing. It must not remove the ball
    // or cut its growth short: both end at 0.6.
    drag({{0, 2}, {1, 2}, {0, 2}});
    step(0.3f);
    for (int col : {0, 1}) EXPECT_FLOAT_EQ(board_->getPin(col, 2)->getScale(), 2.4f * 0.25f) << col;
}

TEST_F(Marking, EachGestureDecidesFromItsOwnFirstSample) {
    // Begun on the ball placed last: it is removed, and the ball it showed says "remove", so the
    // empty holes it crosses stay empty.
    tapHole({0, 3});
    drag({{0, 3}, {1, 3}, {2, 3}});
    EXPECT_EQ(marks({{0, 3}, {1, 3}, {2, 3}}), (std::vector<Mark>{Mark::Empty, Mark::Empty, Mark::Empty}));
    // Begun on the hole emptied last: it says "paint", that hole included.
    drag({{0, 3}, {1, 3}, {2, 3}});
    EXPECT_EQ(marks({{0, 3}, {1, 3}, {2, 3}}), (std::vector<Mark>{Mark::Ball, Mark::Ball, Mark::Ball}));
}

TEST_F(Marking, AHintGesturePaintsNothingAfterItsHint) {
    tapHole({4, 4});  // a painting gesture before it
    // Without a painting gesture before it, the flag could be false already and the test would
    // prove nothing.
    ASSERT_TRUE(board_->isDragPlaces());
    useTool(MainGame::kHintTool);
    const engine::Vec2 start = holeAt({0, 0});
    touch(TouchPhase::Began, start.x, start.y);
    // The ball tool is back while the finger is still down, so the samples that follow would paint
    // if the old decision still held.
    ASSERT_EQ(board_->getTool(), MainGame::kBallTool);
    // These holes lie outside row 0 and column 0, so the hint itself does not mark them.
    for (const Hole& hole : std::vector<Hole>{{1, 1}, {2, 2}, {3, 3}}) {
        const engine::Vec2 at = holeAt(hole);
        touch(TouchPhase::Moved, at.x, at.y);
    }
    touch(TouchPhase::Ended, holeAt({3, 3}).x, holeAt({3, 3}).y);
    EXPECT_EQ(marks({{1, 1}, {2, 2}, {3, 3}}), (std::vector<Mark>{Mark::Empty, Mark::Empty, Mark::Empty}));
    // The next gesture is a painting one of its own.
    drag({{1, 1}, {2, 1}});
    EXPECT_EQ(marks({{1, 1}, {2, 1}}), (std::vector<Mark>{Mark::Ball, Mark::Ball}));
}

}  // namespace
