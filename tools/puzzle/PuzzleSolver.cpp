/*
 * Counts the solutions of a grid by alternating line logic with guesses. solve() first propagates
 * from a blank grid, records how far that gets, and hands the result to search(), which guesses
 * one open cell at a time and propagates again after each guess. All state lives in the grid
 * passed along, so a failed branch is simply dropped.
 */
#include "tools/puzzle/PuzzleSolver.h"

#include <algorithm>
#include <utility>

PuzzleSolver::PuzzleSolver(std::vector<Clue> rows, std::vector<Clue> columns)
    : rows_(std::move(rows)), columns_(std::move(columns)) {}

PuzzleSolver::Result PuzzleSolver::solve() const {
    Result result;
    std::vector<CellState> grid(static_cast<size_t>(width() * height()), CellState::Unknown);
    // A contradiction on the blank grid leaves the result at its defaults: no solutions, not line
    // solvable and both grids empty.
    if (propagate(grid)) {
        result.lineSolvable = std::find(grid.begin(), grid.end(), CellState::Unknown) == grid.end();
        result.lineLogic = grid;
        search(std::move(grid), result);
    }
    return result;
}

bool PuzzleSolver::propagate(std::vector<CellState>& grid) const {
    // All lines start dirty, even after a single guess. A line's flag is cleared before it is
    // solved, and a change in it marks the crossing lines. Cells only go from unknown to settled,
    // so the loop must end.
    std::vector<bool> dirtyRows(rows_.size(), true);
    std::vector<bool> dirtyColumns(columns_.size(), true);
    bool working = true;
    while (working) {
        working = false;
        for (int y = 0; y < height(); ++y) {
            if (!dirtyRows[static_cast<size_t>(y)]) continue;
            dirtyRows[static_cast<size_t>(y)] = false;
            working = true;
            if (!solveLine(grid, true, y, dirtyColumns)) return false;
        }
        for (int x = 0; x < width(); ++x) {
            if (!dirtyColumns[static_cast<size_t>(x)]) continue;
            dirtyColumns[static_cast<size_t>(x)] = false;
            working = true;
            if (!solveLine(grid, false, x, dirtyRows)) return false;
        }
    }
    return true;
}

bool PuzzleSolver::solveLine(std::vector<CellState>& grid, bool isRow, int index,
                             std::vector<bool>& dirtyCrossing) const {
    const int length = isRow ? width() : height();
    auto cellAt = [&](int i) -> CellState& {
        // With width 5, cell 3 of row 2 and cell 2 of column 3 both map to index 13.
        return grid[static_cast<size_t>(isRow ? i + index * width() : index + i * width())];
    };
    std::vector<CellState> line(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) line[static_cast<size_t>(i)] = cellAt(i);
    if (!LineSolver::solve(isRow ? rows_[static_cast<size_t>(index)] : columns_[static_cast<size_t>(index)],
                           line)) {
        // Changes written by earlier lines stay in the grid, so callers must discard it after a
        // failure.
        return false;
    }
    for (int i = 0; i < length; ++i) {
        if (cellAt(i) == line[static_cast<size_t>(i)]) continue;
        cellAt(i) = line[static_cast<size_t>(i)];
        dirtyCrossing[static_cast<size_t>(i)] = true;
    }
    return true;
}

void PuzzleSolver::search(std::vector<CellState> grid, Result& result) const {
    auto unknown = std::find(grid.begin(), grid.end(), CellState::Unknown);
    if (unknown == grid.end()) {
        if (++result.solutions == 1) result.solution = grid;
        return;
    }
    const size_t cell = static_cast<size_t>(unknown - grid.begin());
    // The two guesses exclude each other, so no solution is counted twice.
    for (CellState guess : {CellState::Filled, CellState::Empty}) {
        std::vector<CellState> attempt = grid;
        attempt[cell] = guess;
        if (propagate(attempt)) search(std::move(attempt), result);
        // Two solutions already prove the grid ambiguous; stopping here keeps the count from going
        // past 2.
        if (result.solutions >= 2) return;
    }
}
