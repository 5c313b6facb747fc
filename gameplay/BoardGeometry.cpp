/*
 * Converts between grid holes, drawing positions and touch offsets for boards of different sizes,
 * and turns a hole's column and row into a text key and back. It keeps no state; callers take the
 * scale from scaleFor and pass the same value on, so that drawing and touch agree.
 */
#include "gameplay/BoardGeometry.h"

#include <cstdio>

float BoardGeometry::scaleFor(int gridHeight) {
    switch (gridHeight) {
        case 3:
            return 4;
        case 5:
            return 2.4f;
        case 8:
            return 1.5f;
        default:
            return 1;
    }
}

int BoardGeometry::cellSize(float boardScale) {
    return static_cast<int>(boardScale * kHoleSpacing);
}

engine::Vec2 BoardGeometry::holePosition(engine::Vec2 centre, float boardScale, int col, int row) {
    const float step = kHoleSpacing * boardScale;
    // At scale 4 a step is 144 and the inset 54, so columns 0, 1 and 2 lie at centre.x - 96, + 48
    // and + 192.
    const float inset = kHoleSpacing / 2 * (boardScale - 1);
    return {centre.x - 150 + step * col + inset, centre.y + 200 - step * row - inset};
}

int BoardGeometry::columnAt(int x, float boardScale) {
    return x / cellSize(boardScale);
}

int BoardGeometry::rowAt(int y, float boardScale, int boardHeight) {
    // Where the bottom row ends: 0 for the heights of the scale table, which fill the board.
    const int bottom = static_cast<int>(kHoleSpacing * (kMaxHoles - boardHeight * boardScale));
    // For 10 rows at scale 1 `bottom` is 72: y 71 gives 10, y 72 gives 9 and y 431 gives 0.
    if (y < bottom) return boardHeight;
    return boardHeight - (y - bottom) / cellSize(boardScale) - 1;
}

BoardGeometry::PinKey BoardGeometry::pinKey(int col, int row) {
    PinKey key;
    std::snprintf(key.text.data(), key.text.size(), "P_%02d_%02d", col, row);
    return key;
}

bool BoardGeometry::holeOfKey(std::string_view key, int& col, int& row) {
    auto isDigit = [&](size_t at) { return key[at] >= '0' && key[at] <= '9'; };
    // The length is tested first because isDigit indexes the text unchecked.
    if (key.size() != 7 || key.substr(0, 2) != "P_" || key[4] != '_') return false;
    if (!isDigit(2) || !isDigit(3) || !isDigit(5) || !isDigit(6)) return false;
    col = (key[2] - '0') * 10 + (key[3] - '0');
    row = (key[5] - '0') * 10 + (key[6] - '0');
    return col < kMaxHoles && row < kMaxHoles;
}
