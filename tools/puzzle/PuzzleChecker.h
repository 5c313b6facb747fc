// Checks one grid as the game reads it: its clues, size, colours, and whether it has exactly one
// solution that line logic alone reaches.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "puzzle/Map.h"
#include "puzzle/PLGridFiles.h"
#include "tools/puzzle/PuzzleSolver.h"

class PuzzleChecker {
public:
    struct Report {
        std::string name;  // the bitmap path
        bool parsed = false;
        int width = 0;
        int height = 0;
        int size = 0;        // the grid's size class
        int filled = 0;      // holes that belong to the picture
        int uncoloured = 0;  // filled holes the colour file gives no colour
        std::vector<Clue> rows;
        std::vector<Clue> columns;
        PuzzleSolver::Result result;

        // Parsed, 1..12 a side, at least one filled hole, every filled hole coloured, one
        // solution, reached by line logic alone.
        bool passed() const;
    };

    // Reads entry `index` of `grids` with the game's parser and checks it.
    static Report check(const PLGridList& grids, int index);
    static Report check(const Map& map);
    // The clues, the verdict and, for a failed grid, what line logic could settle.
    static void print(const Report& report, std::ostream& out);

    // The runs of a clue string as the board shows it (one character per run, '0' + length).
    static Clue clueFromHint(const char* hint);
};
