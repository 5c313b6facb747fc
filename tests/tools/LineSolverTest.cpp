/*
 * Checks the line solver against tables of clues and lines written as text, which parse and show
 * convert in both directions. One test expects exactly the cells common to all fitting placements
 * to be settled, the other expects false and an unchanged line when nothing fits.
 */
#include "tools/puzzle/LineSolver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// '#' filled, '.' empty, '?' unknown.
std::vector<CellState> parse(const std::string& cells) {
    std::vector<CellState> line;
    for (char c : cells) {
        // Every character other than '#' and '.' becomes an unknown cell.
        line.push_back(c == '#' ? CellState::Filled : c == '.' ? CellState::Empty : CellState::Unknown);
    }
    return line;
}

std::string show(const std::vector<CellState>& line) {
    std::string cells;
    for (CellState cell : line) {
        cells += cell == CellState::Filled ? '#' : cell == CellState::Empty ? '.' : '?';
    }
    return cells;
}

TEST(LineSolver, SettlesExactlyTheCellsEveryPlacementAgreesOn) {
    struct Case {
        Clue clue;
        std::string before;
        std::string after;
    };
    // A run of 3 in five cells can start at 0, 1 or 2, and only cell 2 is covered each time. For
    // {3, 2} in seven cells there is one spare cell, so cells 1, 2 and 5 are certain.
    const Case cases[] = {
        {{3}, "?????", "??#??"},
        {{5}, "?????", "#####"},
        {{}, "???", "..."},
        {{1, 1}, "???", "#.#"},
        {{2}, "#????", "##..."},
        {{1}, "?#?", ".#."},
        {{1, 2}, "??.??", "??.##"},
        {{2, 1}, "????", "##.#"},
        {{1, 1}, "?????", "?????"},
        {{3, 2}, "???????", "?##??#?"},
        {{12}, "????????????", "############"},
        {{1}, "???#", "...#"},
    };
    for (const Case& c : cases) {
        std::vector<CellState> line = parse(c.before);
        ASSERT_TRUE(LineSolver::solve(c.clue, line)) << c.before;
        EXPECT_EQ(show(line), c.after) << c.before;
    }
}

TEST(LineSolver, ReportsContradictionsAndLeavesTheLineAlone) {
    struct Case {
        Clue clue;
        std::string line;
    };
    // In "?.?.?" no three neighbouring cells are free, and in "#.#" the two filled cells cannot
    // belong to one run of 2.
    const Case cases[] = {
        {{3}, "?.?.?"}, {{}, "?#?"}, {{4}, "???"}, {{1, 1}, "##?"}, {{2}, "#.#"}, {{1}, "#?#"},
    };
    for (const Case& c : cases) {
        std::vector<CellState> line = parse(c.line);
        EXPECT_FALSE(LineSolver::solve(c.clue, line)) << c.line;
        EXPECT_EQ(show(line), c.line);
    }
}

}  // namespace
