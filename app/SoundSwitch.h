// SoundSwitch: the sound toggle the settings and pause popups share. One switch turns music and
// effects on or off together, shows the music switch's state and is stored, so a restart keeps
// it.
#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/ui/MenuItemToggle.h"

class SoundSwitch {
public:
    // Index 0 shows "button_sound-a.png" (sound on), index 1 "button_sound-b.png" (off).
    static constexpr unsigned kOnIndex = 0;

    // The toggle, showing whether music is on; nullptr when its frames are missing.
    static engine::MenuItemToggle* create(const engine::Callback<void(engine::Ref*)>& callback);
    // The toggle's call-back: the toggle has already moved to its new index. Switching on clicks;
    // switching off is silent.
    static void apply(engine::Ref* toggle);
    // At launch: the stored switch.
    static void restore();
};
