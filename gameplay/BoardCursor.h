// BoardCursor: the keyboard's cursor on the board: a ring around the hole it stands on and a
// band behind that hole's row clue and column clue. Made when the keyboard is first used, so a
// board played by touch alone never shows it.
#pragma once

#include "engine/core/Node.h"

class BoardCursor : public engine::Node {
public:
    // `cellSide`: the distance between neighbouring holes.
    static BoardCursor* create(float cellSide);
    bool init(float cellSide);
    const char* className() const override { return "BoardCursor"; }

    // Rings the hole centred at `hole` and lays the bands behind the two clues' boxes (in the
    // cursor's parent's space).
    void moveTo(engine::Vec2 hole, const engine::Rect& rowClue, const engine::Rect& columnClue);

private:
    engine::Node* ring = nullptr;
    engine::Node* rowBand = nullptr;
    engine::Node* columnBand = nullptr;
    float side = 0;
};
