// SavedBoard: an unsolved board kept in the key-value store so that it comes back as it was the
// next time its puzzle opens. One text key per puzzle,
//   "SavedBoard_atLevel_%i_chap_%i_sub_%i" (pack, chapter, piece)
// holding "1;WIDTH;HEIGHT;PICTURE;MILLISECONDS;MARKS": the format's version, the grid's size, a
// fingerprint of its picture (FNV-1a over the filled cells, hexadecimal), the elapsed time, and
// one character per hole row by row from the top ('.' empty, 'o' ball, 'x' cross). An empty
// text is no saved board. A saved board that does not fit its puzzle is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progress/HoleMark.h"

class Map;

class SavedBoard {
public:
    int width = 0;
    int height = 0;
    float elapsedTime = 0;
    // width x height marks, row by row from the top.
    std::vector<HoleMark> marks;

    static std::string keyFor(int pack, int chapter, int piece);
    static uint32_t pictureOf(const Map& map);

    std::string encode(uint32_t picture) const;
    // False for a text that is not a saved board, or one whose size or picture is not `map`'s.
    bool decode(const std::string& text, const Map& map);

    // ---- in the store ----
    void store(int pack, int chapter, int piece, const Map& map) const;
    // The saved board of that puzzle; one that does not fit `map` is dropped with one log line.
    static bool load(int pack, int chapter, int piece, const Map& map, SavedBoard& out);
    static void forget(int pack, int chapter, int piece);
    // Whether a board is kept for that puzzle (fitting or not).
    static bool exists(int pack, int chapter, int piece);
};
