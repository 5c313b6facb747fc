// PieceLabel: "2 / 4", which piece of a four-part puzzle is played, hung at the right of a
// number box (the board's and the result's) so it moves with it. Nothing for a single puzzle.
#pragma once

namespace engine {
class Node;
}

class PieceLabel {
public:
    static constexpr int kTag = 1100;

    // Adds the label of GameData's current piece to `numberBox` when the puzzle has pieces.
    static void addTo(engine::Node* numberBox);
};
