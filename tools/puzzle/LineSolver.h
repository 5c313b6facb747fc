// Line logic for one row or column: every cell that all placements of the clue's runs agree on.
#pragma once

#include <vector>

enum class CellState : signed char { Unknown, Filled, Empty };

// Run lengths of one line, in order.
using Clue = std::vector<int>;

class LineSolver {
public:
    // Settles every unknown cell of `line` that is the same in each placement of `clue` consistent
    // with the known cells; false (and `line` unchanged) when there is no such placement.
    static bool solve(const Clue& clue, std::vector<CellState>& line);
};
