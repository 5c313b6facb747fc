/*
 * Draws the cursor from plain coloured rectangles: two bands and a ring made of four bars. init()
 * builds the pieces once, with the bands still at zero size, and moveTo() then places the ring and
 * resizes both bands for each hole. The cell side given to init() sets the ring's size and the
 * least depth of a band.
 */
#include "gameplay/BoardCursor.h"

#include <algorithm>

#include "engine/core/Layer.h"

namespace {

constexpr float kRingWidth = 4;
constexpr float kBandPadding = 6;
const engine::Color4B kRingColour{41, 120, 200, 255};
const engine::Color4B kBandColour{255, 205, 80, 150};

engine::LayerColor* bar(engine::Node* parent, const engine::Color4B& colour, float x, float y, float w,
                        float h) {
    engine::LayerColor* piece = engine::LayerColor::create(colour, w, h);
    piece->setPosition(x, y);
    parent->addChild(piece);
    return piece;
}

// A band behind a clue's box, at least a cell deep across the line so an empty clue shows one.
void layBand(engine::Node* band, const engine::Rect& clue, float side, bool row) {
    const float across = std::max(row ? clue.size.height : clue.size.width, side);
    // A row clue 100 wide and 30 high with a side of 40 gives a band 112 by 40, centred on the
    // clue, so it reaches 6 past each end and 5 above and below.
    const float along = (row ? clue.size.width : clue.size.height) + 2 * kBandPadding;
    const engine::Vec2 middle(clue.origin.x + clue.size.width / 2, clue.origin.y + clue.size.height / 2);
    const engine::Size size = row ? engine::Size(along, across) : engine::Size(across, along);
    band->setContentSize(size);
    band->setPosition(middle.x - size.width / 2, middle.y - size.height / 2);
}

}  // namespace

BoardCursor* BoardCursor::create(float cellSide) {
    return engine::createAutoreleased<BoardCursor>(cellSide);
}

bool BoardCursor::init(float cellSide) {
    side = cellSide;
    rowBand = bar(this, kBandColour, 0, 0, 0, 0);
    columnBand = bar(this, kBandColour, 0, 0, 0, 0);
    ring = engine::Node::create();
    addChild(ring);
    // The bars lie inside the cell's square and overlap at the corners, so the ring never reaches
    // into neighbouring cells.
    bar(ring, kRingColour, 0, 0, side, kRingWidth);
    bar(ring, kRingColour, 0, side - kRingWidth, side, kRingWidth);
    bar(ring, kRingColour, 0, 0, kRingWidth, side);
    bar(ring, kRingColour, side - kRingWidth, 0, kRingWidth, side);
    return true;
}

void BoardCursor::moveTo(engine::Vec2 hole, const engine::Rect& rowClue, const engine::Rect& columnClue) {
    ring->setPosition(hole.x - side / 2, hole.y - side / 2);
    layBand(rowBand, rowClue, side, true);
    layBand(columnBand, columnClue, side, false);
}
