// PieceMenu: the inner menu of the paged grid. It holds the grid's items and, when a touch goes
// down on a four-part chapter box, tells the box which quarter (piece) the finger is on, so the
// piece is known before the box is activated. Pressing, dragging and activating are the grid's.
#pragma once

#include "engine/ui/Menu.h"

class PieceMenu : public engine::Menu {
public:
    // An empty menu (at the window centre until its grid moves it).
    static PieceMenu* create();
    const char* className() const override { return "PieceMenu"; }

    // Picks the quarter under the finger on a four-part box (the later one on a shared edge; a
    // locked box ignores it) and claims nothing: the grid, which sees every touch first, presses
    // and activates the item, so a tap activates its box once and a swipe presses nothing it
    // passes over.
    bool onTouchBegan(engine::Touch* touch) override;
};
