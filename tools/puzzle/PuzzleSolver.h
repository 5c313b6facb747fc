// Solves a grid from its row and column clues: line logic first, then backtracking to count
// solutions (up to two, enough to tell a unique puzzle from an ambiguous one).
#pragma once

#include <vector>

#include "tools/puzzle/LineSolver.h"

class PuzzleSolver {
public:
    struct Result {
        int solutions = 0;                 // 0, 1, or 2 meaning "two or more"
        bool lineSolvable = false;         // line logic alone settles every cell
        std::vector<CellState> lineLogic;  // the grid as far as line logic alone gets
        std::vector<CellState> solution;   // the first solution found (empty when none)
    };

    // Clues top to bottom and left to right; cells are indexed x + y * width.
    PuzzleSolver(std::vector<Clue> rows, std::vector<Clue> columns);

    Result solve() const;

private:
    int width() const { return static_cast<int>(columns_.size()); }
    int height() const { return static_cast<int>(rows_.size()); }
    // Line logic until nothing changes; false on a contradiction.
    bool propagate(std::vector<CellState>& grid) const;
    bool solveLine(std::vector<CellState>& grid, bool isRow, int index,
                   std::vector<bool>& dirtyCrossing) const;
    void search(std::vector<CellState> grid, Result& result) const;

    std::vector<Clue> rows_;
    std::vector<Clue> columns_;
};
