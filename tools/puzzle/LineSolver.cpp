#include "tools/puzzle/LineSolver.h"

#include <cstddef>

namespace {

// State (i, j): the next run may start at cell i and runs j.. are still to be placed.
class Placements {
public:
    Placements(const Clue& clue, const std::vector<CellState>& line)
        : clue_(clue), line_(line), cells_(line.size()), runs_(clue.size()), finishes_(states(), false) {
        finishes_[at(cells_, runs_)] = true;
        for (size_t i = cells_; i-- > 0;) {
            for (size_t j = 0; j <= runs_; ++j) {
                bool viaGap = line_[i] != CellState::Filled && finishes_[at(i + 1, j)];
                finishes_[at(i, j)] = viaGap || (j < runs_ && runFits(i, j) && finishes_[afterRun(i, j)]);
            }
        }
    }

    bool possible() const { return finishes_[at(0, 0)]; }

    // Walks every placement from the start and records which cells can be filled or empty.
    void collect(std::vector<bool>& canFill, std::vector<bool>& canEmpty) const {
        std::vector<bool> reached(states(), false);
        reached[at(0, 0)] = true;
        for (size_t i = 0; i < cells_; ++i) {
            for (size_t j = 0; j <= runs_; ++j) {
                if (!reached[at(i, j)]) continue;
                if (line_[i] != CellState::Filled && finishes_[at(i + 1, j)]) {
                    canEmpty[i] = true;
                    reached[at(i + 1, j)] = true;
                }
                if (j < runs_ && runFits(i, j) && finishes_[afterRun(i, j)]) {
                    size_t end = i + static_cast<size_t>(clue_[j]);
                    for (size_t k = i; k < end; ++k) canFill[k] = true;
                    if (end < cells_) canEmpty[end] = true;
                    reached[afterRun(i, j)] = true;
                }
            }
        }
    }

private:
    size_t states() const { return (cells_ + 1) * (runs_ + 1); }
    size_t at(size_t i, size_t j) const { return i * (runs_ + 1) + j; }

    // Run j fits at cell i: no empty cell under it and the cell after it can be a gap.
    bool runFits(size_t i, size_t j) const {
        if (clue_[j] <= 0) return false;
        size_t end = i + static_cast<size_t>(clue_[j]);
        if (end > cells_) return false;
        for (size_t k = i; k < end; ++k) {
            if (line_[k] == CellState::Empty) return false;
        }
        return end == cells_ || line_[end] != CellState::Filled;
    }

    // The state after run j placed at cell i, including its trailing gap.
    size_t afterRun(size_t i, size_t j) const {
        size_t end = i + static_cast<size_t>(clue_[j]);
        return at(end == cells_ ? cells_ : end + 1, j + 1);
    }

    const Clue& clue_;
    const std::vector<CellState>& line_;
    size_t cells_;
    size_t runs_;
    std::vector<bool> finishes_;
};

}  // namespace

bool LineSolver::solve(const Clue& clue, std::vector<CellState>& line) {
    Placements placements(clue, line);
    if (!placements.possible()) return false;
    std::vector<bool> canFill(line.size(), false);
    std::vector<bool> canEmpty(line.size(), false);
    placements.collect(canFill, canEmpty);
    for (size_t i = 0; i < line.size(); ++i) {
        if (canFill[i] != canEmpty[i]) line[i] = canFill[i] ? CellState::Filled : CellState::Empty;
    }
    return true;
}
