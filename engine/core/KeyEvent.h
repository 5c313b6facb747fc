// KeyEvent: one key press as every platform reports it: a named key and the modifiers held.
// Letters are named by their lower-case character; text typed into an edit box is not a key event.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class Key : uint8_t {
    None = 0,
    Left,
    Right,
    Up,
    Down,
    Enter,
    Space,
    Tab,
    PageUp,
    PageDown,
    Home,
    End,
    Delete,
    // 'a' to 'z' are letters, by their code.
};

enum KeyModifier : uint8_t {
    kModifierNone = 0,
    kModifierShift = 1,
    kModifierControl = 2,
    kModifierAlt = 4,
    // Command on a Mac, the Windows key elsewhere.
    kModifierMeta = 8,
};

struct KeyEvent {
    Key key = Key::None;
    uint8_t modifiers = kModifierNone;

    static constexpr Key letter(char lowerCase) { return static_cast<Key>(lowerCase); }
    bool is(Key k, uint8_t mods = kModifierNone) const { return key == k && modifiers == mods; }
    bool isLetter(char lowerCase, uint8_t mods = kModifierNone) const { return is(letter(lowerCase), mods); }
    // Control, or Command on a Mac: the modifier of shortcuts such as undo.
    bool hasCommand() const { return (modifiers & (kModifierControl | kModifierMeta)) != 0; }

    // "left", "page_down", "z", optionally after modifiers joined by "+": "ctrl+shift+z". Answers
    // false for a name it does not know.
    static bool fromName(const std::string& name, KeyEvent& out);
    // A browser's KeyboardEvent.key ("ArrowLeft", " ", "Z", ...) with the modifiers held; false
    // for a key the game has no name for.
    static bool fromBrowserKey(const std::string& key, uint8_t modifiers, KeyEvent& out);
};

}  // namespace engine
