/*
 * Ties one toggle to both sound switches: create shows the music switch, apply copies the toggle's
 * new index to both switches and the stored setting, and restore brings the stored setting back.
 */
#include "app/SoundSwitch.h"

#include "app/Common.h"
#include "app/Sound.h"
#include "engine/io/Log.h"
#include "engine/ui/MenuItemSprite.h"
#include "progress/PLGameConfig.h"

engine::MenuItemToggle* SoundSwitch::create(const engine::Callback<void(engine::Ref*)>& callback) {
    engine::MenuItemToggle* toggle =
        engine::MenuItemToggle::create({Common::createFrameItem("button_sound-a.png", ""),
                                        Common::createFrameItem("button_sound-b.png", "")},
                                       callback);
    if (toggle) toggle->setSelectedIndex(Sound::isBGMOn() ? kOnIndex : 1);
    return toggle;
}

void SoundSwitch::apply(engine::Ref* sender) {
    engine::log("onSound On Off");
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (!toggle) return;
    const bool on = toggle->getSelectedIndex() == kOnIndex;
    Sound::setBGM(on);
    Sound::setSFX(on);
    PLGameConfig::setSoundOn(on);
    // After setSFX, so the new switch decides whether the click is heard.
    Sound::playSFX("click");
}

void SoundSwitch::restore() {
    // Both switches start on, so only a stored off needs applying.
    if (PLGameConfig::isSoundOn()) return;
    Sound::setBGM(false);
    Sound::setSFX(false);
}
