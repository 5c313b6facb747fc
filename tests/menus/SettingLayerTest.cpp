/*
 * Opens the settings popup over a title screen and drives it with real taps, checking its layout,
 * the sound switch, the language choice, the store link and closing. The popup has two menus that
 * trade places: the main buttons start on screen and the languages below its edge, and the
 * language button slides one out and the other in. A choice is stored, applied to the texts and
 * followed by a new main menu. Every test calls open() first, because the helpers read the popup
 * it creates; state kept outside the popup, such as language or sound, is set before that.
 */
#include "menus/SettingLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "menus/MainMenu.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "tests/menus/TitleScreenFixture.h"
#include "tests/support/FrameNames.h"
#include "tests/support/TouchCatcher.h"

namespace {

using testing_support::itemFrameOf;

using engine::Vec2;

// Window 1638 x 1024: q is a quarter of the width.
constexpr float kCx = 819;
constexpr float kQ = 409.5f;

// Puts the popup on a scene the way the main menu does, with a touch counter beneath it to show
// whether touches leak through.
class SettingLayerTest : public TitleScreenFixture {
protected:
    // Opens the popup over a catcher that counts the touches reaching the screen beneath.
    void open() {
        // Added before the popup and below it, so that it receives just what the popup lets pass.
        catcher = testing_support::TouchCatcher::create();
        scene()->addChild(catcher);
        popup = SettingLayer::create();
        ASSERT_TRUE(popup);
        // Uses the main menu's own tag, by which the tests later ask whether the popup is still
        // there.
        scene()->addChild(popup, MainMenu::kSettingZ, MainMenu::kSettingTag);
        // Lets the opening movement end; taps worked out earlier would aim at moving buttons.
        step(0.5f);
    }
    engine::Menu* buttons() const {
        return dynamic_cast<engine::Menu*>(popup->getChildByTag(SettingLayer::kMainMenuTag));
    }
    engine::Menu* languages() const {
        return dynamic_cast<engine::Menu*>(popup->getChildByTag(SettingLayer::kLanguageMenuTag));
    }
    // The switch is the first main item; the cast gives null if another kind of item stands there.
    engine::MenuItemToggle* soundSwitch() const {
        return dynamic_cast<engine::MenuItemToggle*>(popup->getMainItems()[0].get());
    }
    // The middle of `item` on the screen.
    Vec2 middleOf(engine::Node* item) const {
        // Starts from the item's own corner, so anchor, menu position and a finished slide are all
        // taken into account.
        const engine::Size size = item->getContentSize();
        return item->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    void tapOn(engine::Node* item) {
        const Vec2 at = middleOf(item);
        tap(at.x, at.y);
    }

    testing_support::TouchCatcher* catcher = nullptr;
    // Not owned. Once the popup has closed this pointer must not be used, so closing is checked
    // through the scene's tag.
    SettingLayer* popup = nullptr;
};

TEST_F(SettingLayerTest, PanelButtonsAndLanguageChoicesStandWhereTheyBelong) {
    open();
    auto* background = dynamic_cast<engine::Sprite*>(popup->getChildByTag(SettingLayer::kBackgroundTag));
    ASSERT_TRUE(background);
    EXPECT_EQ(background->getDisplayName(), "bg_setting.png");
    EXPECT_EQ(background->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(background->getPosition(), Vec2(kCx, 0));
    ASSERT_TRUE(buttons());
    EXPECT_EQ(buttons()->getPosition(), Vec2(kCx, 120));
    // The three main items plus the close area, which is not part of getMainItems().
    ASSERT_EQ(buttons()->getChildrenCount(), 4u);

    ASSERT_EQ(popup->getMainItems().size(), 3u);
    const struct {
        const char* frame;
        Vec2 anchor;
        Vec2 position;
    } table[] = {{"", {0.5f, 0}, {-kQ - 20, 0}},
                 {"button-langen-a.png", {0.65f, 0.1f}, {0, 0}},
                 {"button_moregames.png", {0.5f, 0}, {kQ + 20, 0}}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::MenuItem* item = popup->getMainItems()[i].get();
        EXPECT_EQ(item->getAnchorPoint(), table[i].anchor);
        EXPECT_EQ(item->getPosition(), table[i].position);
        // The empty name marks the sound switch, a toggle whose picture is left out of this check.
        if (*table[i].frame) {
            EXPECT_EQ(itemFrameOf(item), table[i].frame);
        }
    }
    EXPECT_EQ(popup->getMainItems()[1]->getTag(), SettingLayer::kLanguageButtonTag);
    // The close area: invisible, 800 x 800 above the buttons.
    engine::Node* close = buttons()->getChildren()[3];
    // A smaller image is scaled up to the area, so the content size has to be multiplied by the
    // scale.
    EXPECT_EQ(close->getContentSize().width * close->getScale(), 800);
    EXPECT_EQ(close->getPosition(), Vec2(0, 80));

    ASSERT_TRUE(languages());
    // Waiting below the window's lower edge; opening the languages moves the menu up to 150.
    EXPECT_EQ(languages()->getPositionY(), -220);
    const char* choices[] = {"button-langen-c.png", "button-langmy-c.png", "button-langth-c.png",
                             "button-langid-c.png"};
    ASSERT_EQ(popup->getLanguageItems().size(), 4u);
    for (int n = 1; n <= 4; ++n) {
        engine::MenuItem* choice = popup->getLanguageItems()[static_cast<size_t>(n - 1)].get();
        // Tags are language numbers and start at 1, whereas the list starts at 0: language 3 is
        // entry 2.
        EXPECT_EQ(choice->getTag(), n);
        EXPECT_EQ(itemFrameOf(choice), choices[n - 1]);
    }
    // Two rows of two.
    const auto& items = popup->getLanguageItems();
    EXPECT_EQ(items[0]->getPositionY(), items[1]->getPositionY());
    EXPECT_GT(items[0]->getPositionY(), items[2]->getPositionY());
    EXPECT_LT(items[0]->getPositionX(), items[1]->getPositionX());
}

TEST_F(SettingLayerTest, TheLanguageButtonShowsTheStoredLanguage) {
    PLGameConfig::setLanguage(PLGameConfig::kThai);
    // Must exist before open(), as the line is logged while the popup is being built.
    LogCapture log;
    open();
    EXPECT_EQ(itemFrameOf(popup->getMainItems()[1].get()), "button-langth-a.png");
    EXPECT_NE(
        std::find(log.lines.begin(), log.lines.end(), "bura: button-langth-a.png, burb:button-langth-b.png"),
        log.lines.end());
}

TEST_F(SettingLayerTest, WithSoundOffTheSwitchShowsItAndOneTapTurnsBothOnWithAClick) {
    Sound::setBGM(false);
    Sound::setSFX(false);
    open();
    // Index 1 is the toggle's "off" face.
    EXPECT_EQ(soundSwitch()->getSelectedIndex(), 1u);
    tapOn(soundSwitch());
    EXPECT_TRUE(Sound::isBGMOn());
    EXPECT_TRUE(Sound::isSFXOn());
    // The click is heard because sound is already on again when it plays. Switching off works the
    // other way round, so the count stays at 1 further down.
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(PLGameConfig::isSoundOn());

    // Off again: silent, and stored for the next launch.
    tapOn(soundSwitch());
    EXPECT_FALSE(Sound::isBGMOn());
    EXPECT_FALSE(Sound::isSFXOn());
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(PLGameConfig::isSoundOn());
    EXPECT_EQ(engine::Audio::shared().musicVolume(), 0);
}

TEST_F(SettingLayerTest, LanguagesSlideInButtonsSlideOutAndOnlyAChoiceOrTheCloseAreaIsLeft) {
    open();
    tapOn(popup->getMainItems()[1].get());
    EXPECT_EQ(clicks(), 1);
    step(0.3f);
    // The two menus have swapped heights: the main buttons now lie at the -220 where the languages
    // waited.
    for (const auto& item : popup->getMainItems()) EXPECT_EQ(item->getPositionY(), -220);
    EXPECT_EQ(languages()->getPositionY(), 150);

    // Where the sound switch and the language button were, nothing answers now.
    const bool soundBefore = Sound::isBGMOn();
    // 819 - 409.5 - 20 = 389.5 is the switch's column; 160 is a little above the menu's base line
    // at 120.
    tap(kCx - kQ - 20, 160);
    tap(kCx, 150);
    EXPECT_EQ(Sound::isBGMOn(), soundBefore);
    for (const auto& item : popup->getMainItems()) EXPECT_EQ(item->getPositionY(), -220);

    // The close area still closes.
    tap(kCx, 700);
    step(0.5f);
    // Looked up by tag, because the popup removes itself and `popup` may no longer be valid.
    EXPECT_FALSE(scene()->getChildByTag(MainMenu::kSettingTag));
    EXPECT_EQ(catcher->began, 0);
}

TEST_F(SettingLayerTest, ATapBesideTheCloseAreaDoesNothingAndDoesNotReachTheScreenBeneath) {
    open();
    // Both points are 799 units from the middle at 819, far outside an area 800 wide.
    tap(20, 700);
    tap(1618, 700);
    step(0.5f);
    EXPECT_EQ(scene()->getChildByTag(MainMenu::kSettingTag), popup);
    // Still at its resting height, so no closing slide has begun either.
    EXPECT_EQ(popup->getPositionY(), 0);
    EXPECT_EQ(catcher->began, 0);
}

TEST_F(SettingLayerTest, AChoiceStoresAndAppliesItsLanguageAndRebuildsTheMainMenu) {
    standInsBut({});
    const struct {
        int language;
        // The opening words of the tutorial text tell which language is loaded; languages 1 and 2
        // begin alike.
        const char* tutorialText;
    } cases[] = {{3, "ทุกปริศนา"}, {4, "Tiap teka-teki"}, {2, "Each puzzle"}, {1, "Each puzzle"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        open();
        tapOn(popup->getMainItems()[1].get());
        step(0.3f);
        // The host's lookups grow over the loop, so only the increase within this round counts.
        const int playsBefore = static_cast<int>(host_->lookups().size());
        tapOn(popup->getLanguageItems()[static_cast<size_t>(c.language - 1)].get());
        step();
        EXPECT_EQ(PLGameConfig::getLanguageTag(), c.language);
        // rfind with start 0 can match at the very beginning only, which makes this a prefix test.
        EXPECT_EQ(GameData::sharedGameData()->getStaticText("tutorial_1").rfind(c.tutorialText, 0), 0u);
        // A new main menu, straight away: its entry asks for the interstitial again.
        auto* menu = dynamic_cast<MainMenu*>(director().getRunningScene()->getChildByTag(kScreenLayerTag));
        EXPECT_TRUE(menu);
        EXPECT_GT(static_cast<int>(host_->lookups().size()), playsBefore);
        // Leaves the new menu behind, so that the next round opens its popup on an empty scene.
        director().replaceScene(engine::Scene::create());
        step();
    }
}

TEST_F(SettingLayerTest, MoreGamesClicksAndOpensTheStoreLinkThroughTheHost) {
    open();
    tapOn(popup->getMainItems()[2].get());
    EXPECT_EQ(clicks(), 1);
    // The link goes to the test host, which just records the call.
    EXPECT_TRUE(hostCalled("openURL"));
}

}  // namespace
