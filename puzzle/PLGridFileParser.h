// Parsers of the two plain-text grid files: the bitmap (P1 layout) and the colour file (P3 layout).
#pragma once

#include <string>
#include <vector>

class PLGridFileParser {
public:
    // The board, the clue glyphs and the clue buffers stop at 12 holes a side.
    static constexpr int kMaxSide = 12;

    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<int> cells;  // width x height, row by row from the top; > 0 is a filled hole
    };

    // Skips the first line, reads width and height, then the cells; cells the text does not supply
    // (or that are not numbers) are empty. False when the size is missing, not a number or outside
    // 1..kMaxSide.
    static bool parseBitmap(const std::string& text, Bitmap& out);

    // Skips the first line and the three header numbers, then reads `width` x `height` red, green,
    // blue triples as 0xRRGGBB. A hole whose triple is missing, not numeric or outside 0..255 gets 0.
    static std::vector<int> parseColours(const std::string& text, int width, int height);
};
