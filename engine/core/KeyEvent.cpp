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

bool keyNamed(const std::string& name, Key& out) {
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

}  // namespace engine
