// The hint tool, the timer, and pausing with the grey root layer and the pause popup.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "effects/ShaderLayer.h"
#include "engine/core/Director.h"
#include "engine/gfx/LabelAtlas.h"
#include "gameplay/PauseLayer.h"
#include "menus/RadioMenu.h"
#include "tests/gameplay/BoardFixture.h"
#include "tests/support/StandInScene.h"

namespace {

using board_testing::BoardFixture;
using board_testing::Hole;
using board_testing::Mark;

// markedHoles reads the whole board, so a mark in the wrong place shows up as well as a missing
// one. truth gives the mark a hint must leave: a ball where the picture is filled, a cross where
// it is not.
class Hints : public BoardFixture {
protected:
    // Every hole that does not show the spot.
    std::set<Hole> markedHoles() const {
        std::set<Hole> found;
        for (int row = 0; row < board_->getBoardHeight(); ++row)
            for (int col = 0; col < board_->getBoardWidth(); ++col)
                if (markAt({col, row}) != Mark::Empty) found.insert({col, row});
        return found;
    }
    // The tool is taken on each call, because a hint gives the ball tool back and a second tap
    // would then place a ball.
    void hintAt(Hole hole) {
        useTool(MainGame::kHintTool);
        tapHole(hole);
    }
    Mark truth(Hole hole) const { return filled(hole) ? Mark::Ball : Mark::Cross; }
};

TEST_F(Hints, RevealTheTrueMarksOfARowAndAColumn) {
    const struct {
        int chapter;
        Hole at;
        // Width plus height minus one, as the hinted hole lies in both lines: 12 + 12 - 1 = 23 and
        // 3 + 3 - 1 = 5.
        size_t revealed;
    } cases[] = {{board_testing::kFirst12x12, {4, 7}, 23}, {board_testing::kPlus3x3, {0, 0}, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revealed);
        play(c.chapter);
        forgetSounds();
        board_->showHintsAt(c.at.first, c.at.second);
        EXPECT_EQ(played("hints"), 1);
        const std::set<Hole> marked = markedHoles();
        EXPECT_EQ(marked.size(), c.revealed);
        for (const Hole& hole : marked) {
            // Together with the size check this proves that both lines are complete: just 23 holes
            // of the 12 x 12 board meet this condition, so 23 marked holes must be all of them.
            EXPECT_TRUE(hole.first == c.at.first || hole.second == c.at.second);
            EXPECT_EQ(markAt(hole), truth(hole));
            // No frame has run since the hint, so the marks still have their full size; the dip in
            // scale comes with the steps that follow.
            EXPECT_FLOAT_EQ(board_->getPin(hole.first, hole.second)->getScale(),
                            board_->getBoardScale() * 0.25f);
        }
    }
}

TEST_F(Hints, ReplaceThePlayersMarksInTheirRowAndColumnOnly) {
    play(board_testing::kFirst5x5);
    // The first row with a hole the picture leaves empty.
    std::vector<Hole> wrong;
    int row = 0;
    for (; row < 5 && wrong.empty(); ++row)
        for (int col = 0; col < 5; ++col)
            if (!filled({col, row})) wrong.push_back({col, row});
    // The loop adds one to row before it sees that wrong has holes, so a find in row 0 leaves it
    // at 1. The true row is read back from the first hole. The 0 only keeps front() off an empty
    // vector until the assert below ends the test.
    row = wrong.empty() ? 0 : wrong.front().second;
    ASSERT_FALSE(wrong.empty());
    for (const Hole& hole : wrong) tapHole(hole);  // balls where the picture has none
    // Column 0 of another row lies on neither hinted line, as the hint goes to column 4 of this
    // row. For row 0 this is {0, 1}, otherwise {0, 0}.
    const Hole outside{0, row == 0 ? 1 : 0};
    tapHole(outside);
    hintAt({4, row});
    for (int col = 0; col < 5; ++col) EXPECT_EQ(markAt({col, row}), truth({col, row})) << col;
    for (int r = 0; r < 5; ++r) EXPECT_EQ(markAt({4, r}), truth({4, r})) << r;
    EXPECT_EQ(markAt(outside), Mark::Ball);
}

TEST_F(Hints, DipAndSwellBackAndGiveTheBallToolBack) {
    play(board_testing::kFirst8x8);
    tapHole({2, 2});
    // The tap at {2, 2} set these values. A hint must leave them alone although it changes marks,
    // so they are compared again at the end.
    const int lastCol = board_->getLastCol(), lastRow = board_->getLastRow();
    const bool dragPlaces = board_->isDragPlaces();
    useTool(MainGame::kHintTool);
    board_->showHintsAt(5, 6);
    // Hole (5, 0) shares column 5 with the hinted hole (5, 6), so its mark takes part in the
    // animation.
    engine::Sprite* pin = board_->getPin(5, 0);
    step(0.3f);
    // Near the bottom of the dip the mark has half its final size: 1.5 * 0.125 = 0.1875 against
    // 0.375. The tolerance allows for where the frames fall; after 0.75 s in all the size must be
    // exact again.
    EXPECT_NEAR(pin->getScale(), 1.5f * 0.125f, 0.01f);
    step(0.45f);
    EXPECT_FLOAT_EQ(pin->getScale(), 1.5f * 0.25f);

    EXPECT_EQ(board_->getTool(), MainGame::kBallTool);
    auto* tools = dynamic_cast<RadioMenu*>(root()->getChildByTag(MainGame::kToolMenuTag));
    // The board's tool and the menu's selected button are separate state, so both must return to
    // the ball.
    EXPECT_EQ(tools->getSelectedItem(), tools->getChildByTag(MainGame::kBallToolTag));
    EXPECT_EQ(board_->getLastCol(), lastCol);
    EXPECT_EQ(board_->getLastRow(), lastRow);
    EXPECT_EQ(board_->isDragPlaces(), dragPlaces);
}

TEST_F(Hints, ActOnlyOnTheFirstSampleOfATouch) {
    play(board_testing::kFirst5x5);
    useTool(MainGame::kHintTool);
    // The hint at {0, 0} gives the ball tool back in mid-gesture. If later samples still acted,
    // balls or further hints at {1, 1}, {2, 2} and {3, 3} would add holes to the expected nine.
    drag({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    std::set<Hole> expected;
    for (int i = 0; i < 5; ++i) {
        expected.insert({i, 0});
        expected.insert({0, i});
    }
    EXPECT_EQ(markedHoles(), expected);
}

TEST_F(Hints, AHintThatLeavesNothingWrongCompletesTheBoard) {
    play(board_testing::kPlus3x3);  // the plus is row 1 and column 1
    hintAt({1, 1});
    EXPECT_EQ(board_->getMismatchCount(), 0);
    // Solved and paused hold as soon as the tap returns, with no frame in between; finished is
    // checked only after the completion has had time to run.
    EXPECT_TRUE(data().isSolved);
    EXPECT_TRUE(data().isPaused);
    step(2.5f);
    EXPECT_TRUE(data().isFinished);
}

class Timer : public BoardFixture {
protected:
    std::string shown() const {
        auto* label = dynamic_cast<engine::LabelAtlas*>(root()->getChildByTag(MainGame::kTimerTag));
        // A missing label gives a text that no time can equal, so a comparison fails readably
        // instead of reading through null.
        return label ? label->getString() : "(none)";
    }
};

TEST_F(Timer, ShowsWholeSecondsRoundedUp) {
    open(board_testing::kFirst5x5);
    // Called directly, this starts play without the countdown, so the ticks below are the only
    // time counted.
    board_->onStart();
    EXPECT_EQ(shown(), "00:00");
    board_->tick(0.1f);
    EXPECT_EQ(shown(), "00:01");
    // 0.1 + 59.1 = 59.2 s, which rounds up to 60 and so carries into the minutes.
    board_->tick(59.1f);
    EXPECT_FLOAT_EQ(data().elapsedTime, 59.2f);
    EXPECT_EQ(shown(), "01:00");
}

TEST_F(Timer, StandsStillDuringTheCountdownInPauseAndOnceFinished) {
    open(board_testing::kFirst5x5);
    step(board_testing::kCountdown - 0.1f);
    EXPECT_EQ(data().elapsedTime, 0);
    step(0.6f);  // half a second of play, give or take a frame
    // Play starts on a frame, not exactly at the countdown's end, hence the two frames of
    // tolerance.
    EXPECT_NEAR(data().elapsedTime, 0.5f, 2 * kDt);
    EXPECT_EQ(shown(), "00:01");

    board_->setPause(true);
    const float paused = data().elapsedTime;
    step(2);
    // Exact equality is meant: a paused clock adds nothing, not even a rounding error.
    EXPECT_EQ(data().elapsedTime, paused);
    board_->setPause(false);
    step(1);
    EXPECT_NEAR(data().elapsedTime, paused + 1, 2 * kDt);

    data().isFinished = true;
    const float finished = data().elapsedTime;
    step(1);
    EXPECT_EQ(data().elapsedTime, finished);
}

TEST_F(Timer, WithoutItsLabelTimeStillCountsAndWithoutTheRootPauseStillPauses) {
    open(board_testing::kFirst5x5);
    board_->onStart();
    root()->removeChildByTag(MainGame::kTimerTag);
    board_->tick(0.5f);
    EXPECT_FLOAT_EQ(data().elapsedTime, 0.5f);
    // The grey layer is the root itself, so setPause has nothing to grey here and must still
    // switch the flag both ways.
    board_->removeChildByTag(MainGame::kRootTag);
    board_->setPause(true);
    EXPECT_TRUE(data().isPaused);
    board_->setPause(false);
    EXPECT_FALSE(data().isPaused);
}

// A board waiting for a touch changes only when its time shows another second: a frame loop that
// sleeps until the director's next due frame wakes once a second, and the time it then steps by
// still shows the right second.
TEST_F(Timer, AWaitingBoardIsDueJustPastEachWholeSecondAndQuietWhilePaused) {
    open(board_testing::kFirst5x5);
    step(board_testing::kCountdown + 1.3f);  // the intro's actions have ended
    engine::Director& director = engine::Director::shared();
    for (int second = 0; second < 3; ++second) {
        const std::string before = shown();
        const double due = director.secondsUntilNextFrame();
        // At 1.3 s the label shows 00:02, next is 2 and due is about 0.7 s. The wake must fall
        // just past 2, since at exactly 2 s the rounded-up label would still read 00:02 rather
        // than 00:03.
        const float next = std::floor(data().elapsedTime) + 1;
        ASSERT_GT(due, 0) << "at " << data().elapsedTime << " s";
        EXPECT_NEAR(data().elapsedTime + due, next, 0.01);
        step(static_cast<float>(due), static_cast<float>(due));
        EXPECT_NE(shown(), before) << "woken for nothing at " << data().elapsedTime << " s";
    }
    board_->setPause(true);
    step();
    // Infinity means that no frame is due at all, so a sleeping loop waits for input alone.
    EXPECT_EQ(director.secondsUntilNextFrame(), std::numeric_limits<double>::infinity());
}

class Pause : public BoardFixture {
protected:
    ShaderLayer* shader() const { return dynamic_cast<ShaderLayer*>(root()); }
    // The popup is a child of the board, not of the grey root. It is looked up by tag on each
    // call, so the result turns null once the popup is closed.
    PauseLayer* popup() const {
        return dynamic_cast<PauseLayer*>(board_->getChildByTag(MainGame::kPausePopupTag));
    }
    // The pause button hangs from the top right corner.
    void pressPause() {
        const engine::Size screen = Common::getVisibleSize();
        tap(screen.width - 50, screen.height - 30);
    }
};

TEST_F(Pause, ThePauseButtonGreysTheBoardAndOpensThePopupClosingItResumes) {
    play(board_testing::kFirst5x5);
    forgetSounds();
    pressPause();
    EXPECT_EQ(played("click"), 1);
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->getZOrder(), MainGame::kPopupZ);
    EXPECT_TRUE(data().isPaused);
    EXPECT_TRUE(shader()->isShaderEnabled());

    step(0.5f);  // the popup has slid in
    popup()->onPlay(nullptr);
    EXPECT_FALSE(popup());
    EXPECT_FALSE(data().isPaused);
    EXPECT_FALSE(shader()->isShaderEnabled());
}

TEST_F(Pause, TouchesUnderThePopupChangeNothingOnTheBoard) {
    play(board_testing::kFirst5x5);
    board_->onPause(nullptr);
    step(0.5f);
    // Below the popup's buttons: the cross tool's place.
    const engine::Vec2 cross =
        root()->getChildByTag(MainGame::kToolMenuTag)->getChildByTag(MainGame::kCrossToolTag)->getPosition();
    tap(cross.x, cross.y);
    EXPECT_EQ(board_->getTool(), MainGame::kBallTool);
    ASSERT_TRUE(popup());
    // A hole lies in the popup's resume area: the touch resumes the game and marks nothing.
    forgetSounds();
    tapHole({2, 2});
    EXPECT_EQ(markAt({2, 2}), Mark::Empty);
    EXPECT_EQ(played("drop"), 0);
    EXPECT_FALSE(popup());
    EXPECT_FALSE(data().isPaused);
    // The same tap now places a ball, which shows that the popup took the earlier one and that the
    // hole itself was playable.
    tapHole({2, 2});
    EXPECT_EQ(markAt({2, 2}), Mark::Ball);
}

TEST_F(Pause, PausingTwiceKeepsOnePopupAndClosingDuringTheCountdownUnpauses) {
    open(board_testing::kFirst5x5);
    step(1);
    board_->onPause(nullptr);
    board_->onPause(nullptr);
    int popups = 0;
    // Each comparison adds 0 or 1, so the sum counts the children with the popup's tag.
    for (engine::Node* child : board_->getChildren()) popups += child->getTag() == MainGame::kPausePopupTag;
    EXPECT_EQ(popups, 1);
    step(0.5f);
    popup()->onPlay(nullptr);
    EXPECT_FALSE(data().isPaused);
    EXPECT_FALSE(shader()->isShaderEnabled());
}

TEST_F(Pause, TheCountdownsEndUnpausesEvenUnderTheOpenPopup) {
    open(board_testing::kFirst5x5);
    step(1);
    board_->onPause(nullptr);
    // With the 1 s before the pause this runs 1 s past the countdown's end. Pausing does not hold
    // the countdown, and its end clears only the flag: the popup and the grey stay.
    step(board_testing::kCountdown);
    EXPECT_TRUE(popup());
    EXPECT_FALSE(data().isPaused);
    EXPECT_TRUE(shader()->isShaderEnabled());
}

TEST_F(Pause, TheBackKeyUnderAnOpenPopupOnlyClosesThePopup) {
    StandInScene::registerAll({3});
    play(board_testing::kFirst5x5);
    board_->onPause(nullptr);
    step(0.5f);
    director().queueBackKey();
    step(0.3f);
    // The popup has taken the key: the board's own scene still runs.
    EXPECT_EQ(director().getRunningScene(), board_->getParent());
    EXPECT_FALSE(popup());
    EXPECT_FALSE(data().isPaused);
    // With the popup gone the key leaves the board again.
    director().queueBackKey();
    step(0.3f);
    EXPECT_EQ(director().getRunningScene()->getTag(), 3);
}

}  // namespace
