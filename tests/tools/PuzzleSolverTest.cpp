#include "tools/puzzle/PuzzleSolver.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace {

// The runs of every row and column of a small picture given as bits, x + y * width.
struct Clues {
    std::vector<Clue> rows;
    std::vector<Clue> columns;

    // One character per run, lines separated, rows before columns.
    std::string key() const {
        std::string text;
        for (const auto* lines : {&rows, &columns}) {
            for (const Clue& clue : *lines) {
                for (int run : clue) text += static_cast<char>('0' + run);
                text += '|';
            }
        }
        return text;
    }
};

Clue runs(unsigned bits, int first, int step, int count) {
    Clue clue;
    int run = 0;
    for (int i = 0; i <= count; ++i) {
        if (i < count && (bits >> (first + i * step) & 1u)) {
            ++run;
        } else if (run > 0) {
            clue.push_back(run);
            run = 0;
        }
    }
    return clue;
}

Clues cluesOf(unsigned bits, int width, int height) {
    Clues clues;
    for (int y = 0; y < height; ++y) clues.rows.push_back(runs(bits, y * width, 1, width));
    for (int x = 0; x < width; ++x) clues.columns.push_back(runs(bits, x, width, height));
    return clues;
}

std::vector<CellState> cellsOf(unsigned bits, int count) {
    std::vector<CellState> cells;
    for (int i = 0; i < count; ++i) cells.push_back(bits >> i & 1u ? CellState::Filled : CellState::Empty);
    return cells;
}

// Every picture of the size, grouped by clues, against the solver (on every `stride`-th picture): the
// count of pictures sharing a set of clues is the true number of solutions.
void compareWithEveryPicture(int width, int height, unsigned stride) {
    const int count = width * height;
    std::unordered_map<std::string, int> pictures;
    for (unsigned bits = 0; bits < 1u << count; ++bits) ++pictures[cluesOf(bits, width, height).key()];
    int uniqueButNotByLines = 0;
    for (unsigned bits = 0; bits < 1u << count; bits += stride) {
        Clues clues = cluesOf(bits, width, height);
        const int truth = pictures[clues.key()];
        PuzzleSolver::Result result = PuzzleSolver(clues.rows, clues.columns).solve();
        ASSERT_EQ(result.solutions, std::min(truth, 2)) << width << "x" << height << " picture " << bits;
        if (result.lineSolvable) {
            ASSERT_EQ(result.solutions, 1) << bits;
        }
        if (truth == 1) {
            ASSERT_EQ(result.solution, cellsOf(bits, count)) << bits;
            if (!result.lineSolvable) ++uniqueButNotByLines;
        }
    }
    if (width * height >= 16) {
        EXPECT_GT(uniqueButNotByLines, 0) << "line logic alone is never too weak?";
    }
}

TEST(PuzzleSolver, CountsSolutionsLikeTryingEveryPicture) {
    compareWithEveryPicture(3, 3, 1);
    compareWithEveryPicture(5, 3, 7);
    compareWithEveryPicture(4, 4, 11);
}

TEST(PuzzleSolver, ContradictoryCluesHaveNoSolution) {
    PuzzleSolver::Result result = PuzzleSolver({{2}, {}}, {{1}, {}}).solve();
    EXPECT_EQ(result.solutions, 0);
    EXPECT_FALSE(result.lineSolvable);
    EXPECT_TRUE(result.solution.empty());
}

TEST(PuzzleSolver, LineLogicStateShowsWhereItStops) {
    // Two diagonals fit these clues; line logic settles nothing.
    PuzzleSolver::Result result = PuzzleSolver({{1}, {1}}, {{1}, {1}}).solve();
    EXPECT_EQ(result.solutions, 2);
    EXPECT_FALSE(result.lineSolvable);
    EXPECT_EQ(result.lineLogic, std::vector<CellState>(4, CellState::Unknown));
}

}  // namespace
