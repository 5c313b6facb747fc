/*
 * Turns a parsed grid into a report and prints it. The clues are taken from the hint strings the
 * map hands out, and the solver is given those clues alone, never the holes, so its count tells
 * what a player could deduce. A grid that cannot be parsed keeps the report's defaults, which
 * passed() rejects.
 */
#include "tools/puzzle/PuzzleChecker.h"

#include <ostream>

#include "engine/core/Ref.h"
#include "puzzle/PLGridFileParser.h"

namespace {

// Lines are parted by bars and a line without runs shows as a dash, for example "rows: 1 1 | - |
// 3".
void printClues(const char* title, const std::vector<Clue>& clues, std::ostream& out) {
    out << "  " << title << ":";
    for (size_t i = 0; i < clues.size(); ++i) {
        out << (i == 0 ? " " : " | ");
        if (clues[i].empty()) out << "-";
        for (size_t k = 0; k < clues[i].size(); ++k) out << (k == 0 ? "" : " ") << clues[i][k];
    }
    out << "\n";
}

// Cells are stored row by row, so a new text line starts at each multiple of the width; '?' marks
// a cell line logic left open.
void printGrid(const std::vector<CellState>& cells, int width, std::ostream& out) {
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i % static_cast<size_t>(width) == 0) out << "    ";
        out << (cells[i] == CellState::Filled ? '#' : cells[i] == CellState::Empty ? '.' : '?');
        if (i % static_cast<size_t>(width) == static_cast<size_t>(width) - 1) out << "\n";
    }
}

}  // namespace

bool PuzzleChecker::Report::passed() const {
    const int side = PLGridFileParser::kMaxSide;
    return parsed && width >= 1 && width <= side && height >= 1 && height <= side && filled > 0 &&
           uncoloured == 0 && result.solutions == 1 && result.lineSolvable;
}

Clue PuzzleChecker::clueFromHint(const char* hint) {
    Clue clue;
    // Runs above 9 go on past the digits in the character set: '3' gives 3, and '<', which is '0'
    // + 12, gives 12. An empty hint gives an empty clue.
    for (const char* c = hint; *c != '\0'; ++c) clue.push_back(*c - '0');
    return clue;
}

PuzzleChecker::Report PuzzleChecker::check(const PLGridList& grids, int index) {
    engine::RefPtr<Map> map = Map::create(grids, index);
    Report report;
    if (map) report = check(*map);
    // A single puzzle's only entry is read whatever the index, as the game does.
    size_t entry = grids.size() == 1 ? 0 : static_cast<size_t>(index);
    // The name is filled in even when parsing failed, so the printed line still says which grid it
    // was. The sign test is needed because a negative index cast to size_t becomes huge, yet a
    // lone entry would be used regardless.
    if (index >= 0 && entry < grids.size()) report.name = grids[entry].bitmap;
    return report;
}

PuzzleChecker::Report PuzzleChecker::check(const Map& map) {
    Report report;
    report.parsed = true;
    report.width = map.getWidth();
    report.height = map.getHeight();
    report.size = map.getSize();
    // One buffer serves all the lines, so each hint must be turned into a clue before the next
    // call overwrites it.
    char hint[Map::kHintBufferSize];
    for (int y = 0; y < report.height; ++y) {
        map.getHintAtRow(y, hint);
        report.rows.push_back(clueFromHint(hint));
    }
    for (int x = 0; x < report.width; ++x) {
        map.getHintAtCol(x, hint);
        report.columns.push_back(clueFromHint(hint));
    }
    for (int y = 0; y < report.height; ++y) {
        for (int x = 0; x < report.width; ++x) {
            if (!map.isOccupyAt(x, y)) continue;
            ++report.filled;
            // A colour value of exactly 0 counts as no colour.
            if (map.getRGB(x, y) == 0) ++report.uncoloured;
        }
    }
    report.result = PuzzleSolver(report.rows, report.columns).solve();
    return report;
}

void PuzzleChecker::print(const Report& report, std::ostream& out) {
    out << report.name << ": ";
    if (!report.parsed) {
        out << "cannot be read\n";
        return;
    }
    out << report.width << " x " << report.height << ", size class " << report.size << ", " << report.filled
        << " filled\n";
    printClues("rows", report.rows, out);
    printClues("columns", report.columns, out);
    const PuzzleSolver::Result& result = report.result;
    out << "  "
        << (result.solutions == 0   ? "no solution"
            : result.solutions == 1 ? "unique"
                                    : "several solutions")
        << ", " << (result.lineSolvable ? "solved by line logic" : "NOT solved by line logic") << "\n";
    if (report.filled == 0) out << "  no filled hole\n";
    if (report.uncoloured > 0) out << "  " << report.uncoloured << " filled holes without a colour\n";
    // The partial grid is empty when the clues contradict each other, and then there is nothing to
    // draw.
    if (!result.lineSolvable && !result.lineLogic.empty()) {
        out << "  line logic stops at:\n";
        printGrid(result.lineLogic, report.width, out);
    }
    out << "  " << (report.passed() ? "ok" : "FAILED") << "\n";
}
