// BoardKeys: what a key press asks of the board. Arrows move the cursor, Space and Enter mark
// with the chosen tool, X crosses, H shows a hint, Tab switches the tool; Ctrl+Z (Command+Z)
// or U undoes, Ctrl+Shift+Z, Ctrl+Y or R redoes.
#pragma once

#include "engine/core/KeyEvent.h"

class BoardKeys {
public:
    enum class Command { None, Left, Right, Up, Down, Mark, Cross, Hint, NextTool, Undo, Redo };

    static Command commandFor(const engine::KeyEvent& event);
};
