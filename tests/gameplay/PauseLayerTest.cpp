#include "gameplay/PauseLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/Sound.h"
#include "engine/core/TransitionScene.h"
#include "engine/ui/MenuItemToggle.h"
#include "tests/gameplay/PopupFixture.h"
#include "tests/support/FrameNames.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StandInScene.h"

namespace {

using testing_support::itemFrameOf;

using engine::Vec2;

// Window 1638 x 1024: the visible centre and the menu's origin (centre x, 120).
constexpr float kCx = 819;
constexpr float kMenuY = 120;

class PauseLayerTest : public popup_testing::PopupFixture {
protected:
    // Opens the popup as the board does and waits out its slide.
    void open() {
        popup = PauseLayer::create();
        ASSERT_TRUE(popup);
        popup->setTarget(this, &PauseLayerTest::onClosed);
        scene()->addChild(popup, 2, 1005);
        step(0.5f);
        for (engine::Node* child : popup->getChildren())
            if (auto* found = dynamic_cast<engine::Menu*>(child)) menu = found;
        ASSERT_TRUE(menu);
        // item() indexes the children unchecked, so the count is settled here.
        ASSERT_EQ(menu->getChildrenCount(), 4u);
    }
    engine::Node* item(size_t index) const { return menu->getChildren()[index]; }
    engine::MenuItemToggle* toggle() const { return dynamic_cast<engine::MenuItemToggle*>(item(0)); }
    void onClosed(engine::Node* closedPopup) { closed.push_back(closedPopup); }

    // After a close this serves only as an address to compare with closed; the next open()
    // replaces both it and menu.
    PauseLayer* popup = nullptr;
    engine::Menu* menu = nullptr;
    std::vector<engine::Node*> closed;
};

TEST_F(PauseLayerTest, PanelAndButtonsStandWhereTheyBelong) {
    open();
    auto* panel = dynamic_cast<engine::Sprite*>(popup->getChildByTag(PauseLayer::kPanelTag));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getDisplayName(), "bg_pause.png");
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(panel->getPosition(), Vec2(kCx, 0));
    EXPECT_EQ(panel->getZOrder(), 0);
    EXPECT_EQ(menu->getPosition(), Vec2(kCx, kMenuY));

    const struct {
        const char* frame;
        // Offsets from the menu at (819, 120): the toggle's -819 / 2 = -409.5 puts it at screen x
        // 409.5, and the resume area's 80 puts its lower edge at y 200.
        Vec2 position;
    } buttons[] = {
        {"", {-kCx / 2, 0}}, {"button_retry.png", {0, 0}}, {"button_menu.png", {kCx / 2, 0}}, {"", {0, 80}}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(item(i)->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(item(i)->getPosition(), buttons[i].position);
        // An empty name skips this check: the toggle's frame depends on the sound setting and is
        // tested on its own, and the resume area is tested below.
        if (*buttons[i].frame) {
            EXPECT_EQ(itemFrameOf(item(i)), buttons[i].frame);
        }
    }
    auto* retry = dynamic_cast<engine::MenuItemSprite*>(item(1));
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(retry->getSelectedImage())->getDisplayName(),
              "button_retry_a.png");

    // The resume area: invisible, 800 x 800 units over the screen above the buttons.
    engine::Node* resume = item(3);
    EXPECT_EQ(resume->getContentSize(), engine::Size(2, 2));
    // 2 * 400 = 800 units, anchored at the bottom centre: x from 419 to 1219 and y from 200 to
    // 1000. The touches in the later tests are chosen by these edges.
    EXPECT_EQ(resume->getScale(), 400);
    EXPECT_EQ(dynamic_cast<engine::MenuItemSprite*>(resume)->getNormalImage()->getOpacity(), 0);
}

TEST_F(PauseLayerTest, TheSoundToggleSwitchesMusicAndEffectsTogether) {
    LogCapture log;
    open();
    ASSERT_TRUE(toggle());
    EXPECT_EQ(toggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(itemFrameOf(toggle()->getSelectedItem()), "button_sound-a.png");

    // A point just inside the item's corner, turned into screen units, so the tap follows the
    // button wherever the layout puts it.
    const Vec2 at = toggle()->convertToWorldSpace({10, 10});
    tap(at.x, at.y);
    EXPECT_FALSE(Sound::isBGMOn());
    EXPECT_FALSE(Sound::isSFXOn());
    EXPECT_EQ(itemFrameOf(toggle()->getSelectedItem()), "button_sound-b.png");
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "onSound On Off"), log.lines.end());

    tap(at.x, at.y);
    EXPECT_TRUE(Sound::isBGMOn());
    EXPECT_TRUE(Sound::isSFXOn());
    EXPECT_TRUE(closed.empty());
}

TEST_F(PauseLayerTest, WithSoundOffTheToggleOpensShowingOff) {
    // Turning off the music alone is enough for the toggle to open at its second item. It must
    // happen before open(), which builds the toggle.
    Sound::setBGM(false);
    open();
    EXPECT_EQ(toggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(itemFrameOf(toggle()->getSelectedItem()), "button_sound-b.png");
}

TEST_F(PauseLayerTest, ATouchAboveTheButtonsOrTheBackKeyResumes) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        // The popup is opened anew for each way of resuming, so the first round's entry must not
        // count in the second.
        closed.clear();
        open();
        if (backKey) {
            director().queueBackKey();
            step();
        } else {
            // (1169, 900) lies inside the resume area, near its right and upper edges.
            tap(kCx + 350, 900);
        }
        EXPECT_EQ(closed, std::vector<engine::Node*>{popup});
        EXPECT_EQ(scene()->getChildByTag(1005), nullptr);
    }
}

TEST_F(PauseLayerTest, TouchesUnderThePopupChangeNothing) {
    putBoardUnderneath();
    open();
    // All three points miss the resume area: the second, at x 369, is left of its edge at 419. The
    // catcher below spans the screen and would count any touch let through.
    for (Vec2 at : {Vec2(10, 10), Vec2(kCx - 450, 600), Vec2(1630, 1020)}) tap(at.x, at.y);
    EXPECT_EQ(catcher->began, 0);
    EXPECT_EQ(buttonPresses, 0);
    EXPECT_TRUE(closed.empty());
}

TEST_F(PauseLayerTest, RetryGoesThroughTheInterstitialAndMenuCrossFadesToTheMainMenu) {
    StandInScene::registerAll({7, 3});

    open();
    Vec2 at = item(1)->convertToWorldSpace({10, 10});
    tap(at.x, at.y);
    // Retry changes the scene with no transition, so the interstitial runs without a further step.
    EXPECT_EQ(director().getRunningScene()->getTag(), 7);
    EXPECT_EQ(closed, std::vector<engine::Node*>{popup});

    closed.clear();
    open();
    at = item(2)->convertToWorldSpace({10, 10});
    tap(at.x, at.y);
    // During the cross-fade the running scene is the transition itself, which holds the main menu
    // as its incoming scene until it ends.
    auto* transition = dynamic_cast<engine::TransitionScene*>(director().getRunningScene());
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->kind(), engine::TransitionKind::CrossFade);
    EXPECT_EQ(transition->inScene()->getTag(), 3);
    step(0.3f);
    EXPECT_EQ(director().getRunningScene()->getTag(), 3);
    // Still one entry after the fade: leaving the scene must not report the popup a second time.
    EXPECT_EQ(closed.size(), 1u);
}

}  // namespace
