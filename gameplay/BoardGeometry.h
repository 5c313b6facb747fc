// BoardGeometry: where the holes of a board of a given size lie and which hole a touch on the
// pin board's touch square falls on. The board always spans 12 holes of 36 units; smaller grids
// spread their holes out by the board scale.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Geometry.h"

struct BoardGeometry {
    static constexpr int kMaxHoles = 12;
    static constexpr float kHoleSpacing = 36;

    // The board scale of a grid `gridHeight` holes high: 4 for 3, 2.4 for 5, 1.5 for 8, else 1.
    static float scaleFor(int gridHeight);
    // Side of one hole's square on the touch layer: the spacing times the scale, truncated.
    static int cellSize(float boardScale);
    // Centre of hole (col, row), row 0 at the top, in the board's space around `centre`.
    static engine::Vec2 holePosition(engine::Vec2 centre, float boardScale, int col, int row);
    // The hole under an offset (x, y) from the touch layer's corner, y growing upward. May lie
    // outside the board; the caller checks. Rows count from the top of the board, so a grid of a
    // height the scale table does not fit (any other height at scale 1) lines up with its holes too;
    // an offset below its bottom row gives `boardHeight`.
    static int columnAt(int x, float boardScale);
    static int rowAt(int y, float boardScale, int boardHeight);
    // "P_%02d_%02d": the hole's key in the board's dictionary, made without allocating (room
    // for any two ints).
    struct PinKey {
        std::array<char, 32> text{};
        std::string_view view() const { return text.data(); }
    };
    static PinKey pinKey(int col, int row);
    // The hole a key names; false for a text that is not a key of a hole on a 12 x 12 board.
    static bool holeOfKey(std::string_view key, int& col, int& row);
};
