// SettingLayer: the settings popup the main menu opens over itself. A panel at the bottom with
// the sound switch, the language button (which slides the four language choices in) and the more
// games button; tapping above the panel, or the main menu's back key, slides it away. A language
// choice is stored and applied before the main menu is rebuilt in it.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/MenuItem.h"
#include "gameplay/PopupBaseLayer.h"

class SettingLayer : public PopupBaseLayer {
public:
    static constexpr int kBackgroundTag = 1001;
    static constexpr int kMainMenuTag = 1002;
    static constexpr int kLanguageButtonTag = 1004;
    static constexpr int kLanguageMenuTag = 1009;
    static constexpr int kLanguageCount = 4;
    static constexpr float kMenuY = 120;
    // Where the language choices wait; the buttons go at least this low while the choices
    // show, far enough to be wholly off screen.
    static constexpr float kHiddenY = -220;
    static constexpr float kLanguagesShownY = 150;
    static constexpr float kSwitchDuration = 5.0f / 24;
    static constexpr float kCloseDuration = 0.4f;

    static SettingLayer* create();
    bool init() override;
    using PopupBaseLayer::init;
    const char* className() const override { return "SettingLayer"; }

    // ---- buttons ----
    void onSoundOnOff(engine::Ref* sender);
    void onLanguage(engine::Ref* sender);
    // `item`'s tag is the language number (1 English, 2 Malay, 3 Thai, 4 Indonesian).
    void onLanguageTag(engine::Ref* item);
    // Opens the store's page of the studio's other games through the host.
    void onMoreGame(engine::Ref* sender);
    // Slides the panel away and removes it; also the main menu's back key (no sender).
    void onResume(engine::Ref* sender);

    // Slides the three buttons down and the language choices up, or back.
    void switchMenuItem(bool showLanguages);

    const std::vector<engine::RefPtr<engine::MenuItem>>& getMainItems() const { return mainItems_; }
    const std::vector<engine::RefPtr<engine::MenuItem>>& getLanguageItems() const { return languageItems_; }

private:
    // Where `item` waits, relative to its menu, while the language choices show.
    static float hiddenY(const engine::MenuItem& item);

    // The sound switch, the language button and the more games button.
    std::vector<engine::RefPtr<engine::MenuItem>> mainItems_;
    // The choices for languages 1 to 4.
    std::vector<engine::RefPtr<engine::MenuItem>> languageItems_;
};
