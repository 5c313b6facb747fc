/*
 * Turns text into key events along two routes: names with modifiers joined by "+", and the key
 * strings browsers report. Both look the key up in a constant table, with single letters handled
 * apart by their character code. Each builds the event in a local and writes out only on success,
 * so a failed call leaves the caller's event as it was.
 */
#include "engine/core/KeyEvent.h"

#include <cstring>

namespace engine {
namespace {

struct Named {
    const char* name;
    Key key;
};

constexpr Named kKeys[] = {
    {"left", Key::Left},          {"right", Key::Right}, {"up", Key::Up},   {"down", Key::Down},
    {"enter", Key::Enter},        {"space", Key::Space}, {"tab", Key::Tab}, {"page_up", Key::PageUp},
    {"page_down", Key::PageDown}, {"home", Key::Home},   {"end", Key::End}, {"delete", Key::Delete},
};

struct NamedModifier {
    const char* name;
    uint8_t bit;
};

constexpr NamedModifier kModifiers[] = {
    {"shift", kModifierShift}, {"ctrl", kModifierControl}, {"alt", kModifierAlt}, {"meta", kModifierMeta}};

// KeyboardEvent.key values, as every browser names them.
constexpr Named kBrowserKeys[] = {
    {"ArrowLeft", Key::Left},    {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down},
    {"Enter", Key::Enter},       {" ", Key::Space},          {"Tab", Key::Tab},    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown}, {"Home", Key::Home},        {"End", Key::End},    {"Delete", Key::Delete},
};

bool keyNamed(const std::string& name, Key& out) {
    // Letters need no table rows: their codes, 97 to 122, lie clear of the named keys, which end
    // at 12. Matching is case-sensitive, so "Z" or "Left" fails.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        out = KeyEvent::letter(name[0]);
        return true;
    }
    for (const Named& named : kKeys) {
        if (name == named.name) {
            out = named.key;
            return true;
        }
    }
    return false;
}

}  // namespace

bool KeyEvent::fromName(const std::string& name, KeyEvent& out) {
    KeyEvent event;
    size_t start = 0;
    // "ctrl+shift+z" yields "ctrl" (2), then "shift" (1), so modifiers becomes 3 and "z" is left
    // for keyNamed. An empty part, as in "+z" or "ctrl+", is refused.
    for (size_t plus = name.find('+'); plus != std::string::npos; plus = name.find('+', start)) {
        const std::string modifier = name.substr(start, plus - start);
        bool known = false;
        for (const NamedModifier& named : kModifiers) {
            if (modifier == named.name) {
                event.modifiers |= named.bit;
                known = true;
            }
        }
        if (!known) return false;
        start = plus + 1;
    }
    if (!keyNamed(name.substr(start), event.key)) return false;
    out = event;
    return true;
}

bool KeyEvent::fromBrowserKey(const std::string& key, uint8_t modifiers, KeyEvent& out) {
    KeyEvent event;
    event.modifiers = modifiers;
    // A letter is named by what it types, so Shift (or Caps Lock) makes it upper case.
    if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))) {
        // Setting bit 0x20 turns 'Z' (0x5A) into 'z' (0x7A) and leaves lower case alone; a Shift
        // bit stays in modifiers.
        event.key = letter(static_cast<char>(key[0] | 0x20));
        out = event;
        return true;
    }
    for (const Named& named : kBrowserKeys) {
        if (key == named.name) {
            event.key = named.key;
            out = event;
            return true;
        }
    }
    return false;
}

}  // namespace engine
