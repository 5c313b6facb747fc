#include "menus/MainMenu.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/RefInteger.h"
#include "engine/core/RefString.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "menus/SettingLayer.h"
#include "tests/menus/TitleScreenFixture.h"
#include "tests/support/FrameNames.h"

namespace {

using testing_support::frameOf;

using engine::Vec2;

// Window 1638 x 1024: the menu's origin is the visible centre.
const Vec2 kCentre(819, 512);
// The opening is checked in 24ths of a second; 36 of them make the 1.5 s that other tests step
// before tapping.
constexpr float kFrame = 1.0f / 24;

class MainMenuTest : public TitleScreenFixture {
protected:
    void open() {
        standInsBut({3});
        SceneManager::sharedSceneManager()->registerScene(
            new SceneHandler<MainMenu>(SceneManager::SCENE_MAIN_MENU));
        menu = show<MainMenu>();
        ASSERT_TRUE(menu);
        for (engine::Node* child : menu->getChildren())
            if (auto* found = dynamic_cast<engine::Menu*>(child)) items = found;
        ASSERT_TRUE(items);
        ASSERT_EQ(items->getChildrenCount(), 4u);
    }
    engine::MenuItemSprite* item(size_t index) const {
        return dynamic_cast<engine::MenuItemSprite*>(items->getChildren()[index]);
    }
    engine::MenuItemSprite* ball() const { return item(3); }
    void tapAt(engine::Node* node) {
        // A node's position is given in its parent's space, so the parent converts it: the ball at
        // (147, 243) in the menu is tapped at (966, 755) in the window.
        const Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        tap(at.x, at.y);
    }

    MainMenu* menu = nullptr;
    engine::Menu* items = nullptr;
};

TEST_F(MainMenuTest, TitleButtonsBallAndVersionStandWhereTheyBelong) {
    open();
    EXPECT_EQ(items->getPosition(), kCentre);
    EXPECT_EQ(items->getZOrder(), MainMenu::kMenuZ);
    // Positions count from the window's centre, and the rows follow the order of the menu's
    // children; the ball's is its starting place, before the roll.
    const struct {
        const char* normal;
        const char* pressed;
        Vec2 position;
    } table[] = {
        {"button_puzzle_selection.png", "button_puzzle_selection_a.png", {-126, 54}},
        {"button_tutorial.png", "button_tutorial_a.png", {134, 46}},
        {"button_settings.png", "button_settings_a.png", {-123, -173}},
        {"ball_2_.png", "ball_2__a.png", {456, 243}},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(item(i));
        EXPECT_EQ(frameOf(item(i)->getNormalImage()), table[i].normal);
        EXPECT_EQ(frameOf(item(i)->getSelectedImage()), table[i].pressed);
        EXPECT_EQ(item(i)->getPosition(), table[i].position);
    }

    bool title = false;
    engine::LabelTTF* version = nullptr;
    for (engine::Node* child : menu->getChildren()) {
        if (frameOf(child).find("title_bg") != std::string::npos) {
            title = true;
            EXPECT_EQ(child->getPosition(), kCentre);
            EXPECT_EQ(child->getZOrder(), MainMenu::kTitleZ);
        }
        if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) version = label;
    }
    EXPECT_TRUE(title);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->getString(), "v1.0.157");
    EXPECT_EQ(version->getFontFillColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(version->getAnchorPoint(), Vec2(1, 1));
    // Anchored at its top right corner, 3 units in from the edges: 1638 - 3 and 1024 - 3.
    EXPECT_EQ(version->getPosition(), Vec2(1635, 1021));
    EXPECT_EQ(version->getZOrder(), MainMenu::kVersionZ);
}

TEST_F(MainMenuTest, ButtonsGrowInOneAfterAnotherAndTheBallRollsInPressedThenReleasesTheBubble) {
    open();
    EXPECT_EQ(item(0)->getScale(), 0);
    EXPECT_TRUE(ball()->isSelected());
    // The steps add up to 4, 11, 23 and 36 frames: the first button has begun at 4, the second at
    // 11, and the third is past full size at 23.
    step(4 * kFrame);
    EXPECT_GT(item(0)->getScale(), 0);
    EXPECT_EQ(item(1)->getScale(), 0);
    step(7 * kFrame);
    EXPECT_GT(item(1)->getScale(), 0);
    EXPECT_EQ(item(2)->getScale(), 0);
    step(12 * kFrame);
    for (size_t i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(item(i)->getScale(), 1) << i;
    EXPECT_GT(item(2)->getScale(), 1);  // overshooting on its way to 1
    EXPECT_EQ(ball()->getPosition(), Vec2(456, 243));

    step(13 * kFrame);
    EXPECT_FLOAT_EQ(item(2)->getScale(), 1);
    // The roll covers 456 - 147 = 309 to the left and ends at the height it began; the ball has
    // not moved at frame 23 and is at rest by 36.
    EXPECT_EQ(ball()->getPosition(), Vec2(147, 243));
    EXPECT_FALSE(ball()->isSelected());
    engine::Armature* bubble = nullptr;
    for (engine::Node* child : menu->getChildren())
        if (auto* found = dynamic_cast<engine::Armature*>(child)) bubble = found;
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->getPosition(), Vec2(819, 768));
    EXPECT_EQ(bubble->getZOrder(), MainMenu::kTitleZ);
    EXPECT_EQ(bubble->getAnimation()->getLoopType(), engine::ArmatureAnimation::LoopType::PingPong);
    EXPECT_TRUE(bubble->getAnimation()->isPlaying());
    EXPECT_EQ(bubble->getAnimation()->getCurrentIndex(), 0);
}

TEST_F(MainMenuTest, TheBallHopsOnlyWhenStillAndTapsDuringAMoveAreIgnored) {
    open();
    // During the roll-in: no hop, and the release still lets go of the pressed look.
    step(30 * kFrame);
    // Aimed at the ball's current x, as it is moving; frame 30 lies inside the roll, which is over
    // by frame 35.
    tap(kCentre.x + ball()->getPositionX(), kCentre.y + 243);
    step(5 * kFrame);
    EXPECT_FALSE(ball()->isSelected());
    EXPECT_EQ(ball()->getPosition(), Vec2(147, 243));
    EXPECT_EQ(ball()->getNumberOfRunningActions(), 0u);

    tapAt(ball());
    step(0.25f);
    EXPECT_GT(ball()->getPositionY(), 243);
    EXPECT_EQ(ball()->getNumberOfRunningActions(), 1u);
    // The tap follows the ball to its height in the air; aimed at the resting place it could miss,
    // and the check would prove nothing.
    tap(kCentre.x + 147, ball()->getPositionY() + kCentre.y);  // while hopping
    step(0.8f);
    EXPECT_EQ(ball()->getPosition(), Vec2(147, 243));
    EXPECT_EQ(ball()->getNumberOfRunningActions(), 0u);
}

TEST_F(MainMenuTest, PuzzleAndTutorialSwitchAfterThePressAnimationWithACrossFade) {
    for (const auto& button : {std::pair<size_t, int>{0, 6}, {1, 8}}) {
        SCOPED_TRACE(button.second);
        open();
        step(1.5f);
        const int before = clicks();
        tapAt(item(button.first));
        EXPECT_EQ(clicks(), before + 1);
        step(0.15f);
        // At 0.15 s the button is still turning and the menu stands; by 0.35 s the cross-fade
        // runs, with the target as its incoming scene.
        EXPECT_EQ(shownScene()->getChildByTag(kScreenLayerTag), menu);
        EXPECT_GT(item(button.first)->getRotation(), 10);
        step(0.2f);
        auto* transition = dynamic_cast<engine::TransitionScene*>(director().getRunningScene());
        ASSERT_TRUE(transition);
        EXPECT_EQ(transition->kind(), engine::TransitionKind::CrossFade);
        EXPECT_EQ(transition->inScene()->getTag(), button.second);
        step(0.5f);
    }
}

TEST_F(MainMenuTest, EveryEntryAsksForAnInterstitialAndTheMenuMusicWithoutRestartingIt) {
    open();
    EXPECT_TRUE(hostCalled("showCBAds"));
    EXPECT_TRUE(engine::Audio::shared().isMusicPlaying());
    EXPECT_FLOAT_EQ(engine::Audio::shared().musicVolume(), 0.1f);
    // Second entry: the music is already playing, so its start stays logged once, while the ad
    // request is looked up once per entry, twice in all.
    open();
    const auto& entries = audio_->entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "music play sound/music_bg.mp3 loop"), 1);
    EXPECT_EQ(std::count(host_->lookups().begin(), host_->lookups().end(),
                         "com/corvane/base/Activity.showCBAds()V"),
              2);
}

TEST_F(MainMenuTest, SettingsOpenOverTheMenuAndTheBackKeyClosesThemBeforeItQuits) {
    open();
    step(1.5f);
    tapAt(item(2));
    auto* popup = dynamic_cast<SettingLayer*>(menu->getChildByTag(MainMenu::kSettingTag));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getZOrder(), MainMenu::kSettingZ);
    step(0.5f);

    // Back: the popup slides away; back again while it slides starts another slide-out.
    director().queueBackKey();
    // In mid-slide the popup is still a child of the menu, so the second back key must not end the
    // game yet.
    step(0.2f);
    EXPECT_EQ(menu->getChildByTag(MainMenu::kSettingTag), popup);
    EXPECT_LT(popup->getPositionY(), 0);
    director().queueBackKey();
    step(0.1f);
    EXPECT_FALSE(director().hasEnded());
    step(0.5f);
    EXPECT_FALSE(menu->getChildByTag(MainMenu::kSettingTag));
    EXPECT_FALSE(director().hasEnded());

    director().queueBackKey();
    step();
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(MainMenuTest, TheSettingsButtonOpensAFreshPopupEachTime) {
    open();
    step(1.5f);
    menu->onSetting(item(2));
    engine::Node* first = menu->getChildByTag(MainMenu::kSettingTag);
    // The second call puts its popup under the same tag, and the count of one below shows that the
    // first was removed.
    menu->onSetting(item(2));
    engine::Node* second = menu->getChildByTag(MainMenu::kSettingTag);
    EXPECT_NE(first, second);
    EXPECT_EQ(
        std::count_if(menu->getChildren().begin(), menu->getChildren().end(),
                      [](engine::Node* child) { return dynamic_cast<SettingLayer*>(child) != nullptr; }),
        1);
}

TEST_F(MainMenuTest, GoSceneTakesOnlyASceneNumber) {
    open();
    menu->goScene(nullptr, nullptr);
    // The text reads as a scene number, but goScene goes by the object's type, so only the
    // RefInteger below switches.
    engine::RefString text("6");
    menu->goScene(nullptr, &text);
    // A switch would show only after a frame, so one is stepped before checking that the menu
    // stayed.
    step();
    EXPECT_EQ(shownScene()->getChildByTag(kScreenLayerTag), menu);
    engine::RefInteger number(8);
    menu->goScene(nullptr, &number);
    step();
    EXPECT_EQ(shownScene()->getTag(), 8);
}

}  // namespace
