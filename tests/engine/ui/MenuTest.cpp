/*
 * Checks how a menu turns touches into item activations and how it lays its items out. Touches are
 * sent through the director's dispatcher to a menu placed above a catcher layer, so a touch the
 * menu refuses shows up in the catcher's count and one it takes shows up as a press or a recorded
 * sender. A press selects an item, moves can hand the press on, and the release activates whatever
 * is still pressed. The alignment tests need no touches and read the item positions directly.
 */
#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/DirectorFixture.h"
#include "tests/support/TouchCatcher.h"

namespace {

using engine::Layer;
using engine::Menu;
using engine::MenuItem;
using engine::Ref;
using engine::TouchPhase;
using engine::Vec2;

// Window centre (the window is 1638 x 1024): the menu's origin.
constexpr float kCx = 819;
constexpr float kCy = 512;

// Keeps the senders in order of activation, so a test can tell both how many items fired and which
// ones.
struct Clicks {
    std::vector<Ref*> senders;
    void onItem(Ref* sender) { senders.push_back(sender); }
};

// A touch-enabled layer under the menu that claims whatever reaches it.
using testing_support::TouchCatcher;

class MenuTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        catcher = TouchCatcher::create();
        // The catcher is added at the default order and the menu at 1, which puts the menu on top
        // of it.
        scene()->addChild(catcher);
        menu = Menu::create();
        scene()->addChild(menu, 1);
    }

    // A 100 x 50 item centred at `at` in the menu's space.
    MenuItem* addItem(Vec2 at, int tag = 0) {
        MenuItem* item = MenuItem::create(&clicks, &Clicks::onItem);
        item->setContentSize({100, 50});
        item->setPosition(at);
        menu->addChild(item, 0, tag);
        return item;
    }

    Clicks clicks;
    TouchCatcher* catcher = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTest, StartsAtTheWindowCentreAndRegistersAtMenuPriorityWhileRunning) {
    EXPECT_EQ(menu->getPosition(), Vec2(kCx, kCy));
    EXPECT_EQ(menu->getTouchPriority(), -128);
    auto& dispatcher = engine::Director::shared().getTouchDispatcher();
    EXPECT_TRUE(dispatcher.isRegistered(menu));
    // Removal drops the parent's hold on the menu. The extra retain keeps the object alive for the
    // check that follows, and the release pairs with it.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(dispatcher.isRegistered(menu));
    menu->release();
}

TEST_F(MenuTest, HitsOnTheItemsEdgeAndMissesOneUnitOutside) {
    MenuItem* item = addItem({0, 0});  // spans (769, 487)-(869, 537) in the window
    struct Case {
        Vec2 at;
        bool hits;
    };
    // Edges count as inside: the item reaches 50 to each side of x 819 and 25 above and below y
    // 512. So 769 and 869 hit while 768 and 870 miss, and 487 and 537 hit while 486 and 538 miss.
    const Case cases[] = {
        {{769, 487}, true},  {{869, 537}, true},  {{769, 537}, true},  {{819, 512}, true},
        {{768, 500}, false}, {{870, 500}, false}, {{819, 486}, false}, {{819, 538}, false},
    };
    for (const Case& c : cases) {
        clicks.senders.clear();
        // The catcher's count runs on over all cases, so each case compares it with its value just
        // before the tap.
        const int caughtBefore = catcher->began;
        tap(c.at.x, c.at.y);
        EXPECT_EQ(clicks.senders.size(), c.hits ? 1u : 0u) << c.at.x << "," << c.at.y;
        // A hit is swallowed; a miss falls through to the layer below.
        EXPECT_EQ(catcher->began - caughtBefore, c.hits ? 0 : 1) << c.at.x << "," << c.at.y;
    }
    // The last case was a miss and cleared the list first, so this tap must leave exactly one
    // sender.
    tap(kCx, kCy);
    ASSERT_EQ(clicks.senders.size(), 1u);
    EXPECT_EQ(clicks.senders[0], item);
}

TEST_F(MenuTest, ItemUnderTouchIsTheFirstVisibleEnabledItemInChildOrder) {
    MenuItem* hidden = addItem({0, 0}, 1);
    MenuItem* disabled = addItem({0, 0}, 2);
    MenuItem* first = addItem({0, 0}, 3);
    addItem({0, 0}, 4);
    // All four items cover the same spot. The first two are ruled out by state, which leaves the
    // third to win over the fourth by child order.
    hidden->setVisible(false);
    disabled->setEnabled(false);
    tap(kCx, kCy);
    ASSERT_EQ(clicks.senders.size(), 1u);
    EXPECT_EQ(clicks.senders[0], first);
}

TEST_F(MenuTest, ItemSpaceFollowsScaleAndAnchor) {
    MenuItem* item = addItem({0, 0});
    item->setScale(2);
    item->setAnchorPoint({0, 0});  // now spans (819, 512)-(1019, 612)
    // Doubling 100 x 50 gives 200 x 100 growing up and right from the anchor, so (1019, 612) is
    // the far corner and still hits, while x 818 is one unit too far left.
    tap(1019, 612);
    tap(818, 512);
    EXPECT_EQ(clicks.senders.size(), 1u);
}

TEST_F(MenuTest, TouchDownIsRefusedWhenTheMenuOrAnAncestorIsHiddenOrTheMenuDisabled) {
    addItem({0, 0});
    engine::Node* holder = engine::Node::create();
    scene()->addChild(holder, 2);
    // The menu changes parents here. Without the retain, leaving the scene could free it before
    // the holder takes it.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    holder->addChild(menu);
    menu->release();

    holder->setVisible(false);
    tap(kCx, kCy);
    holder->setVisible(true);
    menu->setVisible(false);
    tap(kCx, kCy);
    menu->setVisible(true);
    menu->setEnabled(false);
    tap(kCx, kCy);
    EXPECT_TRUE(clicks.senders.empty());
    // Each of the three refused taps must reach the layer below, since a menu that refuses a touch
    // may not swallow it.
    EXPECT_EQ(catcher->began, 3);

    // With all three obstacles gone the same tap works, so the refusals above came from the hidden
    // and disabled states and not from the move to another parent.
    menu->setEnabled(true);
    tap(kCx, kCy);
    EXPECT_EQ(clicks.senders.size(), 1u);
}

TEST_F(MenuTest, ReleaseActivatesThePressedItemAndCancelDoesNot) {
    MenuItem* item = addItem({0, 0});
    touch(TouchPhase::Began, kCx, kCy);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(clicks.senders.empty());
    touch(TouchPhase::Cancelled, kCx, kCy);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(clicks.senders.empty());

    // Back to waiting: the next press works and its release activates.
    touch(TouchPhase::Began, kCx, kCy);
    // The release lies 500 units off the item with no move before it. The item still fires,
    // because the press is handed on or dropped by moves and not by where the release lands.
    touch(TouchPhase::Ended, kCx + 500, kCy);
    EXPECT_FALSE(item->isSelected());
    ASSERT_EQ(clicks.senders.size(), 1u);
    EXPECT_EQ(clicks.senders[0], item);
}

TEST_F(MenuTest, MovingSlidesThePressAcrossItemsAndOffThemAll) {
    MenuItem* a = addItem({0, 0});
    // The first item covers y 487 to 537 and this one 587 to 637, so a move of 100 goes from one
    // to the other, and a move of 300 to y 812 is clear of both.
    MenuItem* b = addItem({0, 100});
    touch(TouchPhase::Began, kCx, kCy);
    touch(TouchPhase::Moved, kCx, kCy + 100);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    touch(TouchPhase::Moved, kCx, kCy + 300);
    EXPECT_FALSE(b->isSelected());
    // The release lands off every item: nothing is activated.
    touch(TouchPhase::Ended, kCx, kCy + 300);
    EXPECT_TRUE(clicks.senders.empty());

    // Sliding back onto an item presses it again; the release activates that one.
    touch(TouchPhase::Began, kCx, kCy + 100);
    touch(TouchPhase::Moved, kCx, kCy + 300);
    touch(TouchPhase::Moved, kCx, kCy);
    EXPECT_TRUE(a->isSelected());
    touch(TouchPhase::Ended, kCx, kCy);
    ASSERT_EQ(clicks.senders.size(), 1u);
    EXPECT_EQ(clicks.senders[0], a);
}

TEST_F(MenuTest, APriorityChangeDuringAPressKeepsThePress) {
    MenuItem* item = addItem({0, 0});
    touch(TouchPhase::Began, kCx, kCy);
    // The new priority is set between touch down and release, so the menu must keep its hold on
    // the touch or the release would never arrive and the item would stay pressed.
    menu->setTouchPriority(-200);
    touch(TouchPhase::Ended, kCx, kCy);
    EXPECT_FALSE(item->isSelected());
    ASSERT_EQ(clicks.senders.size(), 1u);
    // Not stuck tracking a lost touch: the next tap is taken too.
    touch(TouchPhase::Began, kCx, kCy);
    touch(TouchPhase::Ended, kCx, kCy);
    EXPECT_EQ(clicks.senders.size(), 2u);
}

TEST_F(MenuTest, ASecondTouchWhileTrackingIsRefused) {
    addItem({0, 0});
    touch(TouchPhase::Began, kCx, kCy, 1);
    touch(TouchPhase::Began, kCx, kCy, 2);
    // The catcher received the second touch and not the first, so its count is 1.
    EXPECT_EQ(catcher->began, 1);
    // The release of touch 2 must not fire the item that touch 1 is holding; that waits for the
    // release of touch 1.
    touch(TouchPhase::Ended, kCx, kCy, 2);
    EXPECT_TRUE(clicks.senders.empty());
    touch(TouchPhase::Ended, kCx, kCy, 1);
    EXPECT_EQ(clicks.senders.size(), 1u);
}

TEST_F(MenuTest, LeavingTheSceneDuringAPressLetsTheItemGo) {
    MenuItem* item = addItem({0, 0});
    touch(TouchPhase::Began, kCx, kCy);
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    // No release can reach a menu that has left the scene, so leaving has to unselect the item
    // itself.
    EXPECT_FALSE(item->isSelected());
    scene()->addChild(menu, 1);
    menu->release();
    // The menu must also have forgotten the old touch. If it still believed it was tracking one,
    // it would refuse this tap as a second touch.
    tap(kCx, kCy);
    EXPECT_EQ(clicks.senders.size(), 1u);
}

// A call-back that tears the menu down while it runs.
struct MenuRemover {
    Menu* menu = nullptr;
    int calls = 0;
    void onItem(Ref*) {
        ++calls;
        // This runs while the menu is still in the middle of handling the release, so the menu and
        // its item must outlive the call although their parent has let go.
        menu->removeFromParent();
    }
};

TEST_F(MenuTest, ACallBackMayRemoveTheMenu) {
    MenuRemover remover{menu};
    MenuItem* item = MenuItem::create(&remover, &MenuRemover::onItem);
    item->setContentSize({100, 50});
    menu->addChild(item);
    tap(kCx, kCy);
    EXPECT_EQ(remover.calls, 1);
    // The scene started with the catcher and the menu, so one child left means that the menu is
    // gone.
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    // Drained after the tap has returned, so objects whose release was put off are let go while
    // the test is still running.
    engine::ReleasePool::shared().drain();
}

TEST_F(MenuTest, DisabledItemsNeitherActivateNorTakeThePress) {
    MenuItem* item = addItem({0, 0});
    item->setEnabled(false);
    item->activate();
    tap(kCx, kCy);
    EXPECT_TRUE(clicks.senders.empty());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(catcher->began, 1);
}

TEST_F(MenuTest, AlignsItemsInAColumnWithPadding) {
    MenuItem* a = addItem({50, 50});
    MenuItem* b = addItem({50, 50});
    MenuItem* c = addItem({50, 50});
    b->setContentSize({100, 30});
    c->setScale(2);  // 100 high on screen
    menu->alignItemsVerticallyWithPadding(10);
    // Total height 50 + 30 + 100 + 2 x 10 = 200, centred on the origin.
    EXPECT_EQ(a->getPosition(), Vec2(0, 75));
    EXPECT_EQ(b->getPosition(), Vec2(0, 25));
    EXPECT_EQ(c->getPosition(), Vec2(0, -50));
    menu->alignItemsVertically();
    // Without an argument the padding is 5: the height is 180 + 2 x 5 = 190, so the top is at 95
    // and the first centre at 95 - 25 = 70.
    EXPECT_EQ(a->getPosition(), Vec2(0, 70));
}

TEST_F(MenuTest, AlignsItemsInRowsWithColumnsSharingTheWindowWidth) {
    std::vector<MenuItem*> items;
    for (int i = 0; i < 5; ++i) items.push_back(addItem({0, 0}));
    items[4]->setContentSize({100, 70});
    // A row of n items divides the window width by n + 1. Three items stand 1638 / 4 = 409.5 apart
    // and two stand 1638 / 3 = 546 apart, which puts the pair at -273 and 273.
    menu->alignItemsInColumns({3, 2});
    // Rows of 50 and 70 with 5 between: 125 high; the rows' tops at 62.5 and 7.5.
    EXPECT_EQ(items[0]->getPosition(), Vec2(-409.5f, 37.5f));
    EXPECT_EQ(items[1]->getPosition(), Vec2(0, 37.5f));
    EXPECT_EQ(items[2]->getPosition(), Vec2(409.5f, 37.5f));
    // Items hang from the top of their row and are not centred in it: both start at 7.5, and half
    // their own height, 25 or 35, is taken off.
    EXPECT_EQ(items[3]->getPosition(), Vec2(-273, 7.5f - 25));
    EXPECT_EQ(items[4]->getPosition(), Vec2(273, 7.5f - 35));
}

}  // namespace
