/*
 * Maps one key event to at most one board command, testing command combinations first, then Alt,
 * then the plain keys.
 */
#include "gameplay/BoardKeys.h"

using engine::Key;
using engine::KeyEvent;

BoardKeys::Command BoardKeys::commandFor(const KeyEvent& event) {
    // Every event with the command modifier is answered inside this block, so command+H gives None
    // and not a hint.
    if (event.hasCommand()) {
        const bool shift = (event.modifiers & engine::kModifierShift) != 0;
        if (event.key == KeyEvent::letter('z')) return shift ? Command::Redo : Command::Undo;
        if (event.key == KeyEvent::letter('y') && !shift) return Command::Redo;
        return Command::None;
    }
    // From here on Shift is not looked at, so Shift+X still crosses.
    if (event.modifiers & (engine::kModifierAlt)) return Command::None;
    switch (event.key) {
        case Key::Left:
            return Command::Left;
        case Key::Right:
            return Command::Right;
        case Key::Up:
            return Command::Up;
        case Key::Down:
            return Command::Down;
        case Key::Space:
        case Key::Enter:
            return Command::Mark;
        case Key::Tab:
            return Command::NextTool;
        default:
            break;
    }
    if (event.key == KeyEvent::letter('x')) return Command::Cross;
    if (event.key == KeyEvent::letter('h')) return Command::Hint;
    if (event.key == KeyEvent::letter('u')) return Command::Undo;
    if (event.key == KeyEvent::letter('r')) return Command::Redo;
    return Command::None;
}
