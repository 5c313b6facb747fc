// Undo and redo on the board: a gesture, a key press or a hint is one step, a solve is never
// undone, and the counts stay exact; checked against a plain model of the board's marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/KeyEvent.h"
#include "gameplay/TouchPoint.h"
#include "tests/gameplay/BoardFixture.h"

namespace {

using board_testing::BoardFixture;
using board_testing::Hole;
using board_testing::Mark;

// These tests drive the board with touches, keys and hints, then compare its marks and history
// with what should have happened. A snapshot of the marks taken after a step is the expected
// picture once undo or redo lands on that step again. Some input goes straight to the board as
// touch points, while other tests send fingers or keys through the fixture, so shortcuts and
// two-finger taps are covered as well. The last test repeats this with random play, against two
// stacks of snapshots.
class Undo : public BoardFixture {
protected:
    using Marks = std::vector<Mark>;

    // Row by row, so hole {col, row} sits at index row * width + col. Two snapshots are equal only
    // if each hole holds the same mark.
    Marks marks() const {
        Marks all;
        for (int row = 0; row < board_->getBoardHeight(); ++row)
            for (int col = 0; col < board_->getBoardWidth(); ++col) all.push_back(markAt({col, row}));
        return all;
    }
    // A sample straight to the board: the middle of the hole, with the right button or not.
    void sample(Hole hole, TouchPoint::TouchStatus status, bool secondary = false) {
        // A hole is 36 units wide before scaling. Rows count from the top but touch y grows
        // upward, so the row is flipped: at scale 1 on a board 8 high, row 7 gives (8 - 7 - 0.5) *
        // 36 = 18 and row 0 gives 270.
        const float cell = 36 * board_->getBoardScale();
        TouchPoint* point = TouchPoint::create();
        point->x = static_cast<int>((static_cast<float>(hole.first) + 0.5f) * cell);
        point->y =
            static_cast<int>((static_cast<float>(board_->getBoardHeight() - hole.second) - 0.5f) * cell);
        point->status = status;
        point->secondary = secondary;
        board_->onPinTouch(point);
    }
    // One press from beginning to end, which the board records as at most one step. The list must
    // not be empty, because the last hole is also where the press ends; a single hole gives began
    // and ended with no move.
    void gesture(const std::vector<Hole>& holes, bool secondary = false) {
        for (size_t i = 0; i < holes.size(); ++i)
            sample(holes[i], i == 0 ? TouchPoint::began : TouchPoint::moved, secondary);
        sample(holes.back(), TouchPoint::ended, secondary);
    }
    void press(const char* name) {
        engine::KeyEvent event;
        ASSERT_TRUE(engine::KeyEvent::fromName(name, event)) << name;
        // The key is only queued here; the step that follows delivers it, so callers can check the
        // board as soon as this returns.
        director().queueKey(event);
        step();
    }
    // The counts the board holds against the ones its marks call for.
    void expectExactCounts() const {
        int match = 0, mismatch = 0;
        for (int row = 0; row < board_->getBoardHeight(); ++row) {
            for (int col = 0; col < board_->getBoardWidth(); ++col) {
                // An empty hole and a crossed one count alike: both agree where the picture has no
                // ball. With 5 of 9 holes filled and no marks yet, 4 match and 5 mismatch.
                const bool agrees = (markAt({col, row}) == Mark::Ball) == filled({col, row});
                (agrees ? match : mismatch) += 1;
            }
        }
        EXPECT_EQ(board_->getMatchCount(), match);
        EXPECT_EQ(board_->getMismatchCount(), mismatch);
    }
};

TEST_F(Undo, ADragIsOneStepAndRedoBringsItBack) {
    play(board_testing::kFirst8x8);
    const Marks before = marks();
    std::vector<Hole> row;
    for (int col = 0; col < 7; ++col) row.push_back({col, 7});
    gesture(row);
    const Marks painted = marks();
    ASSERT_NE(painted, before);
    EXPECT_EQ(board_->getHistory().undoCount(), 1u);

    ASSERT_TRUE(board_->undo());
    EXPECT_EQ(marks(), before);
    expectExactCounts();
    // The whole drag was one step, so a second undo finds nothing left.
    EXPECT_FALSE(board_->undo());
    ASSERT_TRUE(board_->redo());
    EXPECT_EQ(marks(), painted);
    EXPECT_FALSE(board_->redo());
    // A new step forgets what could be redone.
    board_->undo();
    gesture({{0, 0}});
    EXPECT_FALSE(board_->redo());
}

TEST_F(Undo, TheShortcutsUndoAndRedoAndAHintIsAStep) {
    play(board_testing::kFirst8x8);
    gesture({{0, 0}});
    const Marks oneBall = marks();
    useTool(MainGame::kHintTool);
    // A hint dragged over two holes must still add one step, which makes two together with the
    // ball before it.
    gesture({{3, 3}, {4, 4}});
    const Marks hinted = marks();
    ASSERT_NE(hinted, oneBall);
    EXPECT_EQ(board_->getHistory().undoCount(), 2u);
    // The rows depend on their order: undo and redo alternate, so each press starts from the marks
    // the one before it left. The snapshots are held by reference and must outlive the table.
    const struct {
        const char* key;
        const Marks& after;
    } presses[] = {{"ctrl+z", oneBall}, {"ctrl+shift+z", hinted}, {"u", oneBall},
                   {"ctrl+y", hinted},  {"meta+z", oneBall},      {"r", hinted}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.key);
        press(p.key);
        EXPECT_EQ(marks(), p.after);
        expectExactCounts();
    }
}

TEST_F(Undo, ATwoFingerTapUndoesAndWhatItsFirstFingerMarkedIsTakenBack) {
    play(board_testing::kFirst5x5);
    tapHole({0, 0});
    const Marks oneBall = marks();
    auto twoFingers = [&](float held) {
        const engine::Vec2 first = holeAt({2, 2}), second = holeAt({3, 3});
        touch(engine::TouchPhase::Began, first.x, first.y, 0);
        EXPECT_EQ(markAt({2, 2}), Mark::Ball) << "one finger alone marks";
        // The second finger turns the touch into a two-finger gesture, so the ball the first
        // finger has just placed must go before either finger lifts.
        touch(engine::TouchPhase::Began, second.x, second.y, 1);
        EXPECT_EQ(markAt({2, 2}), Mark::Empty);
        touch(engine::TouchPhase::Moved, second.x, second.y - 40, 1);
        // The time both fingers stay down decides the outcome: 0.6 is too long for a tap, 0.1
        // undoes a step even though the second finger has moved by 40.
        step(held);
        touch(engine::TouchPhase::Ended, first.x, first.y, 0);
        touch(engine::TouchPhase::Ended, second.x, second.y, 1);
    };
    twoFingers(0.6f);
    EXPECT_EQ(marks(), oneBall) << "held too long for a tap: nothing undone";
    twoFingers(0.1f);
    EXPECT_EQ(markAt({0, 0}), Mark::Empty);
    EXPECT_EQ(board_->getHistory().undoCount(), 0u);
    // Only the ball at {0, 0} can be redone; the mark that was taken back leaves no step of its
    // own.
    EXPECT_EQ(board_->getHistory().redoCount(), 1u);
    expectExactCounts();
    // One finger marks again as before.
    tapHole({4, 4});
    EXPECT_EQ(markAt({4, 4}), Mark::Ball);
}

TEST_F(Undo, NoUndoWhilePausedNorBehindASolve) {
    open(board_testing::kPlus3x3);
    gesture({{1, 1}});
    EXPECT_FALSE(board_->undo()) << "the countdown pauses the board";
    step(board_testing::kCountdown + 2 * kDt);
    press("right");
    // No hole is left out, so this completes the picture.
    ballEveryFilledHoleBut({});
    ASSERT_TRUE(data().isSolved);
    EXPECT_FALSE(root()->getChildByTag(MainGame::kCursorTag)->isVisible()) << "the cursor leaves the picture";
    EXPECT_FALSE(board_->undo());
    EXPECT_EQ(board_->getHistory().undoCount(), 0u);
    EXPECT_EQ(board_->getMismatchCount(), 0);
}

// Random gestures (both buttons, every tool), hints, undos and redos against a model that keeps
// the board's marks after every step: undo and redo walk that list exactly, the counts stay
// those of the marks, and a solve ends all undoing.
TEST_F(Undo, RandomPlayAgreesWithAPlainModelOfTheBoard) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        play(board_testing::kFirst8x8);
        std::mt19937 random(seed);
        // The generator's sequence is fixed by the standard but the library's distributions are
        // not, so a plain remainder keeps each seed's walk the same everywhere. The result runs
        // from 0 to n - 1.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const int side = board_->getBoardWidth();
        auto anyHole = [&] { return Hole{pick(side), pick(side)}; };

        // The first entry is the starting board, which can't be undone, so the undo count must be
        // the size of this list less one.
        std::vector<Marks> done{marks()};
        std::vector<Marks> undone;
        size_t deepest = 0;
        for (int turn = 0; turn < 300 && !data().isSolved; ++turn) {
            const int what = pick(10);
            if (what < 2) {
                const bool did = board_->undo();
                ASSERT_EQ(did, done.size() > 1) << turn;
                if (did) {
                    undone.push_back(done.back());
                    done.pop_back();
                }
            } else if (what < 4) {
                const bool did = board_->redo();
                ASSERT_EQ(did, !undone.empty()) << turn;
                if (did) {
                    done.push_back(undone.back());
                    undone.pop_back();
                }
            } else {
                // One hint in twenty turns: they fill the board fast.
                const int tool =
                    what == 9 && pick(2) == 0 ? MainGame::kHintTool : pick(2) * MainGame::kCrossTool;
                // The short circuit draws the second number only when the first is 9, so a hint
                // comes up 1/10 * 1/2 = 1/20 of the time.
                useTool(tool);
                std::vector<Hole> path{anyHole()};
                for (int i = pick(4); i > 0; --i) path.push_back(anyHole());
                gesture(path, pick(4) == 0);
                // A gesture that changes no mark is no step: it must neither add to the history
                // nor drop what can be redone.
                if (marks() != done.back()) {
                    done.push_back(marks());
                    undone.clear();
                }
            }
            // A solve empties the history, so the model no longer applies and the checks below
            // must be skipped.
            if (data().isSolved) break;
            ASSERT_EQ(marks(), done.back()) << turn;
            ASSERT_EQ(board_->getHistory().undoCount(), done.size() - 1) << turn;
            ASSERT_EQ(board_->getHistory().redoCount(), undone.size()) << turn;
            expectExactCounts();
            deepest = std::max(deepest, done.size());
        }
        EXPECT_GT(deepest, 10u) << "the walk went somewhere";
        if (data().isSolved) {
            EXPECT_EQ(board_->getMismatchCount(), 0);
            EXPECT_FALSE(board_->undo());
        }
        // The loop above runs only while this flag is false, so it's cleared before the next seed.
        data().isSolved = false;
    }
}

}  // namespace
