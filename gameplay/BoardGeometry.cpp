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

int BoardGeometry::cellSize(float boardScale) { return static_cast<int>(boardScale * kHoleSpacing); }

engine::Vec2 BoardGeometry::holePosition(engine::Vec2 centre, float boardScale, int col, int row) {
    const float step = kHoleSpacing * boardScale;
    const float inset = kHoleSpacing / 2 * (boardScale - 1);
    return {centre.x - 150 + step * col + inset, centre.y + 200 - step * row - inset};
}

int BoardGeometry::columnAt(int x, float boardScale) { return x / cellSize(boardScale); }

int BoardGeometry::rowAt(int y, float boardScale, int boardHeight) {
    return boardHeight - y / cellSize(boardScale) - 1;
}

BoardGeometry::PinKey BoardGeometry::pinKey(int col, int row) {
    PinKey key;
    std::snprintf(key.text.data(), key.text.size(), "P_%02d_%02d", col, row);
    return key;
}
