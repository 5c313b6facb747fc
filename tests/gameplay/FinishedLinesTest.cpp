// Finished lines: a clue whose line's balls form exactly its runs is dimmed, right holes or not,
// and brightens again when the line changes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/KeyEvent.h"
#include "engine/core/View.h"
#include "gameplay/LineRuns.h"
#include "tests/gameplay/BoardFixture.h"
#include "tests/support/CountingRenderer.h"

namespace {

using board_testing::BoardFixture;
using board_testing::Hole;

TEST(LineRuns, AreTheLengthsOfTheSetStretches) {
    const struct {
        std::vector<bool> cells;
        std::vector<int> runs;
    } cases[] = {
        {{}, {}},
        {{false, false}, {}},
        {{true}, {1}},
        {{true, true, false, true}, {2, 1}},
        {{false, true, true, true, false, false, true, true}, {3, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(LineRuns::of(c.cells), c.runs);
    EXPECT_TRUE(LineRuns::finished({true, false, false}, {false, false, true})) << "the right runs elsewhere";
    EXPECT_FALSE(LineRuns::finished({true, true, false}, {true, false, true}));
}

class FinishedLines : public BoardFixture {
protected:
    int opacityOfRow(int row) const { return board_->getRowClue(row)->getOpacity(); }
    int opacityOfColumn(int col) const { return board_->getColumnClue(col)->getOpacity(); }
};

TEST_F(FinishedLines, ALineWhoseBallsFormItsRunsIsDimmedUntilItChanges) {
    // The plus: row 1 and column 1 are filled.
    play(board_testing::kPlus3x3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(opacityOfRow(i), 255);
        EXPECT_EQ(opacityOfColumn(i), 255);
    }
    tapHole({0, 1});
    tapHole({1, 1});
    EXPECT_EQ(opacityOfRow(1), 255) << "two of its three";
    EXPECT_LT(opacityOfColumn(0), 255);
    tapHole({2, 1});
    EXPECT_LT(opacityOfRow(1), 255);
    EXPECT_LT(opacityOfColumn(2), 255);
    // Crosses say nothing; a ball at the wrong place with the right runs reads finished, and a
    // ball too many brightens the line again.
    useTool(MainGame::kCrossTool);
    tapHole({0, 0});
    EXPECT_LT(opacityOfColumn(0), 255);
    useTool(MainGame::kBallTool);
    tapHole({2, 0});
    EXPECT_LT(opacityOfRow(0), 255);
    EXPECT_EQ(opacityOfColumn(2), 255);
    tapHole({2, 0});
    EXPECT_EQ(opacityOfRow(0), 255);
    EXPECT_LT(opacityOfColumn(2), 255);
}

// What the cursor and the clues cost when nothing changes: no frame beyond the timer's own,
// which shows a new second twice in two seconds.
TEST_F(FinishedLines, AnIdleBoardWithTheCursorDrawsOnlyForItsTimer) {
    testing_support::CountingRenderer renderer;
    struct CountingView : engine::View {
        explicit CountingView(engine::Renderer& r) : renderer(r) {}
        engine::Size getFrameSize() const override { return engine::Size(1280, 800); }
        engine::Renderer& getRenderer() override { return renderer; }
        engine::Renderer& renderer;
    } view(renderer);
    director().setView(&view);
    director().setDesignResolutionSize(1638, 1024, engine::ResolutionPolicy::FixedHeight);
    play(board_testing::kFirst8x8);
    engine::KeyEvent right;
    ASSERT_TRUE(engine::KeyEvent::fromName("right", right));
    director().queueKey(right);
    tapHole({2, 2});
    step(1);
    const int before = renderer.frames;
    for (int i = 0; i < 120; ++i) director().mainLoop(kDt);
    EXPECT_LE(renderer.frames - before, 2);
    director().setView(&view_);
}

}  // namespace
