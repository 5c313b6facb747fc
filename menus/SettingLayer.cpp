/*
 * Runs a popup whose two groups of buttons trade places: sound, language and more games in one
 * menu, the language choices in another that starts below the screen. onLanguage calls
 * switchMenuItem, which slides the first group down while the second comes up. Picking a language
 * stores it and replaces the scene with a new main menu. Tapping the invisible area above the
 * buttons slides the whole layer out and removes it.
 */
#include "menus/SettingLayer.h"

#include <algorithm>
#include <string>

#include "app/Common.h"
#include "app/Sound.h"
#include "app/SoundSwitch.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "menus/MainMenu.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "publisher/CorvaneBridge.h"

namespace {

const engine::Vec2 kBottomCentre(0.5f, 0);
// The close area: an invisible 2 x 2 sprite blown up to 800 x 800 units above the buttons.
constexpr float kCloseSide = 2;
constexpr float kCloseScale = 400;
constexpr float kCloseY = 80;

// `item` with its anchor and place, or nullptr when it could not be made.
template <typename Item>
Item* placed(Item* item, const engine::Vec2& anchor, float x, float y) {
    // Passing nullptr through lets a create call that may fail be wrapped directly; the caller
    // drops the missing items.
    if (item) {
        item->setAnchorPoint(anchor);
        item->setPosition(x, y);
    }
    return item;
}

// The state letter picks the picture: a for the normal button, b for the pressed one, c for an
// entry in the list of choices.
std::string languageFrame(int language, const char* state) {
    return std::string("button-lang") + Common::getLanguagePostfix(language) + "-" + state + ".png";
}

}  // namespace

SettingLayer* SettingLayer::create() {
    return engine::createAutoreleased<SettingLayer>();
}

bool SettingLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    Common::loadInGame(this);
    const engine::Vec2 centre = Common::getVisibleCenter();
    // Half of the centre's x. With a centre at 320, q is 160 and the three buttons stand at -180,
    // 0 and 180 from the menu's middle.
    const float q = centre.x * 0.5f;

    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("bg_setting.png")) {
        background->setAnchorPoint(kBottomCentre);
        background->setPosition(centre.x, 0);
        addChild(background, 0, kBackgroundTag);
    }

    engine::MenuItem* sound =
        placed(SoundSwitch::create({this, &SettingLayer::onSoundOnOff}), kBottomCentre, -q - 20, 0);
    const int language = PLGameConfig::getLanguageTag();
    const std::string normal = languageFrame(language, "a");
    const std::string pressed = languageFrame(language, "b");
    engine::log("bura: %s, burb:%s", normal.c_str(), pressed.c_str());
    engine::MenuItem* languageButton = placed(
        Common::createFrameItem(normal, pressed, {this, &SettingLayer::onLanguage}), {0.65f, 0.1f}, 0, 0);
    if (languageButton) languageButton->setTag(kLanguageButtonTag);
    engine::MenuItem* moreGames =
        placed(Common::createFrameItem("button_moregames.png", "button_moregames_a.png",
                                       {this, &SettingLayer::onMoreGame}),
               kBottomCentre, q + 20, 0);
    std::vector<engine::MenuItem*> items;
    for (engine::MenuItem* item : {sound, languageButton, moreGames}) {
        if (!item) continue;
        // mainItems_ lists the buttons that slide away. The close area joins only the menu's list,
        // so it stays in place while the languages are shown.
        mainItems_.emplace_back(item);
        items.push_back(item);
    }

    auto* closeImage = engine::Sprite::create();
    closeImage->setTextureRect({0, 0, kCloseSide, kCloseSide});
    closeImage->setOpacity(0);
    auto* close = engine::MenuItemSprite::create(closeImage, nullptr, this, &SettingLayer::onResume);
    close->setScale(kCloseScale);
    // Scaled from its bottom centre, the area spans x -400 to 400 and y 80 to 880 in the menu's
    // coordinates, which leaves the strip below 80 to the buttons.
    items.push_back(placed(close, kBottomCentre, 0, kCloseY));

    std::vector<engine::MenuItem*> choices;
    for (int n = 1; n <= kLanguageCount; ++n) {
        const std::string frame = languageFrame(n, "c");
        engine::MenuItem* choice =
            Common::createFrameItem(frame, frame, {this, &SettingLayer::onLanguageTag});
        if (!choice) continue;
        // Languages count from 1, and onLanguageTag takes this tag as the language to store.
        choice->setTag(n);
        choice->setAnchorPoint(kBottomCentre);
        languageItems_.emplace_back(choice);
        choices.push_back(choice);
    }

    engine::Menu* menu = engine::Menu::create(items);
    menu->setPositionY(kMenuY);
    addChild(menu, 0, kMainMenuTag);

    engine::Menu* languages = engine::Menu::create(choices);
    // The layout of two rows of two is used only when no choice was skipped for a missing frame.
    if (choices.size() == static_cast<size_t>(kLanguageCount)) languages->alignItemsInColumns({2, 2});
    languages->setPositionY(kHiddenY);
    addChild(languages, 0, kLanguageMenuTag);
    return true;
}

// ---- buttons ----

void SettingLayer::onSoundOnOff(engine::Ref* sender) {
    SoundSwitch::apply(sender);
}

void SettingLayer::onLanguage(engine::Ref*) {
    Sound::playSFX("click");
    switchMenuItem(true);
}

float SettingLayer::hiddenY(const engine::MenuItem& item) {
    // Low enough that the item's top edge is under the screen's bottom edge: a button that
    // peeked out would still take taps.
    const float above = (1 - item.getAnchorPoint().y) * item.getContentSize().height * item.getScaleY();
    return std::min(kHiddenY, -kMenuY - above);
}

// The main buttons move one by one because the close area shares their menu; the languages have a
// menu to themselves and move as a whole. Slides still running are stopped first, so that two
// moves don't pull at the same node. Shown main buttons return to y 0, where init put them.
void SettingLayer::switchMenuItem(bool showLanguages) {
    for (const engine::RefPtr<engine::MenuItem>& item : mainItems_) {
        item->stopAllActions();
        item->runAction(engine::MoveTo::create(kSwitchDuration,
                                               {item->getPositionX(), showLanguages ? hiddenY(*item) : 0}));
    }
    if (engine::Node* languages = getChildByTag(kLanguageMenuTag)) {
        languages->stopAllActions();
        languages->runAction(engine::MoveTo::create(
            kSwitchDuration, {languages->getPositionX(), showLanguages ? kLanguagesShownY : kHiddenY}));
    }
}

void SettingLayer::onLanguageTag(engine::Ref* item) {
    Sound::playSFX("click");
    // Stored so a restart keeps it, applied so the rebuilt menu and every screen after it speak it.
    if (auto* choice = dynamic_cast<engine::Node*>(item)) {
        PLGameConfig::setLanguage(choice->getTag());
        GameData::sharedGameData()->setLanguage(choice->getTag());
    }
    // If the new main menu can't be built, the current scene stays, with the language already
    // stored.
    if (engine::Scene* menu = MainMenu::scene()) engine::Director::shared().replaceScene(menu);
}

void SettingLayer::onMoreGame(engine::Ref*) {
    Sound::playSFX("click");
    Corvane::moreGames();
}

void SettingLayer::onResume(engine::Ref*) {
    // The removal comes last in the sequence, so the layer stays in the scene until it has slid
    // down by a full screen height.
    runAction(engine::Sequence::create(
        engine::MoveTo::create(kCloseDuration, {0, -Common::getVisibleSize().height}),
        engine::RemoveSelf::create()));
}
