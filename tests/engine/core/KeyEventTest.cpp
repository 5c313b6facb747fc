// The browser's key names as the game's keys: what the web platform hands the director.
#include "engine/core/KeyEvent.h"

#include <gtest/gtest.h>

namespace {

using engine::Key;
using engine::KeyEvent;

TEST(KeyEvent, BrowserKeysNameTheGamesKeysWithTheirModifiers) {
    struct Case {
        const char* key;
        uint8_t modifiers;
        bool known;
        Key expected;
    };
    const Case cases[] = {
        {"ArrowLeft", 0, true, Key::Left},
        {"ArrowDown", 0, true, Key::Down},
        {" ", 0, true, Key::Space},
        {"Tab", engine::kModifierShift, true, Key::Tab},
        {"PageDown", 0, true, Key::PageDown},
        {"Enter", 0, true, Key::Enter},
        {"z", engine::kModifierControl, true, KeyEvent::letter('z')},
        // Shift+Z types "Z": still the letter z, with Shift held (redo).
        {"Z", engine::kModifierControl | engine::kModifierShift, true, KeyEvent::letter('z')},
        {"x", 0, true, KeyEvent::letter('x')},
        {"Escape", 0, false, Key::None},  // the back key, handled apart
        {"F5", 0, false, Key::None},
        {"Shift", engine::kModifierShift, false, Key::None},
        {"é", 0, false, Key::None},
        {"1", 0, false, Key::None},
    };
    for (const Case& c : cases) {
        KeyEvent event;
        EXPECT_EQ(KeyEvent::fromBrowserKey(c.key, c.modifiers, event), c.known) << c.key;
        if (!c.known) continue;
        EXPECT_EQ(event.key, c.expected) << c.key;
        EXPECT_EQ(event.modifiers, c.modifiers) << c.key;
    }
}

}  // namespace
