/*
 * Drives a two-item radio menu with simulated touches and compares the exact order of look changes
 * and activations it causes. Both items report to one recorder, whose list is emptied between
 * steps, while a catcher layer below counts the touches the menu lets through. The fixture starts
 * each test with A chosen and the list empty, so every expected sequence begins from that state.
 * The order inside a sequence matters: a press marks the new item before letting the old one go,
 * while setting the choice from code does it the other way round.
 */
#include "menus/RadioMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/gfx/Sprite.h"
#include "menus/MenuItemSpriteExt.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/TouchCatcher.h"

namespace {

using engine::Node;
using engine::Ref;
using engine::TouchPhase;
using engine::Vec2;

// Writes down every look change and activation of the items it handles, as "A+" (pressed look),
// "A-" (normal look) and "A!" (activated), A being the item's tag as a letter.
class Recorder : public Node {
public:
    static Recorder* create() { return engine::createAutoreleased<Recorder>(); }
    void onSelected(Node* item) { events.push_back(name(item) + "+"); }
    void onUnselected(Node* item) { events.push_back(name(item) + "-"); }
    // Activation hands over a Ref, which has no tag, so it is cast back to Node; whatever is
    // activated here must be a Node.
    void onActivated(Ref* item) { events.push_back(name(dynamic_cast<Node*>(item)) + "!"); }
    // Returns the events since the last call and leaves the list empty, so one check never sees
    // the events of an earlier one.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;

private:
    // Tag 0 gives "A" and tag 1 gives "B".
    static std::string name(Node* item) { return std::string(1, static_cast<char>('A' + item->getTag())); }
};

// A layer under the menu that claims whatever reaches it.
using testing_support::TouchCatcher;

using Events = std::vector<std::string>;

// A radio menu at (0, 0) with items A (tag 0) at (300, 300) and B (tag 1) at (600, 300), each
// 100 x 50 with a pressed image, and A chosen.
class RadioMenuTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        catcher = TouchCatcher::create();
        scene()->addChild(catcher);
        menu = RadioMenu::create();
        menu->setPosition(0, 0);
        scene()->addChild(menu, 1);
        recorder = Recorder::create();
        scene()->addChild(recorder);
        a = addItem(0, kA);
        b = addItem(1, kB);
        menu->setSelectedItem(a);
        // Choosing A above is itself recorded, so the list is emptied to keep the setup out of the
        // tests' sequences.
        recorder->take();
    }

    MenuItemSpriteExt* addItem(int tag, Vec2 at) {
        MenuItemSpriteExt* item =
            MenuItemSpriteExt::create(image(), image(), recorder, &Recorder::onActivated);
        item->setSelectedHandler(recorder, &Recorder::onSelected);
        item->setUnselectedHandler(recorder, &Recorder::onUnselected);
        item->setPosition(at);
        menu->addChild(item, 0, tag);
        return item;
    }

    static engine::Sprite* image() {
        engine::Sprite* sprite = engine::Sprite::create();
        // The sprite has no picture, so its size has to be set by hand to give the item an area
        // that a touch can hit.
        sprite->setContentSize({100, 50});
        return sprite;
    }

    // Only a press takes a touch id. That is enough to put a second finger down while the first is
    // held.
    void down(Vec2 at, int id = 0) { touch(TouchPhase::Began, at.x, at.y, id); }
    void move(Vec2 at) { touch(TouchPhase::Moved, at.x, at.y); }
    void up(Vec2 at) { touch(TouchPhase::Ended, at.x, at.y); }
    void cancel() { touch(TouchPhase::Cancelled, 0, 0); }

    static constexpr Vec2 kA{300, 300};
    static constexpr Vec2 kB{600, 300};
    // 150 to the side of both items and 300 away in y, so a 100 x 50 item cannot reach it.
    static constexpr Vec2 kOff{450, 600};

    TouchCatcher* catcher = nullptr;
    RadioMenu* menu = nullptr;
    Recorder* recorder = nullptr;
    MenuItemSpriteExt* a = nullptr;
    MenuItemSpriteExt* b = nullptr;
};

TEST_F(RadioMenuTest, StartsWaitingAtTheWindowCentreAsAMenu) {
    RadioMenu* fresh = RadioMenu::create();
    EXPECT_EQ(fresh->getPosition(), Vec2(819, 512));
    EXPECT_EQ(fresh->getTouchPriority(), -128);
    EXPECT_TRUE(fresh->isSwallowsTouches());
    EXPECT_EQ(fresh->getSelectedItem(), nullptr);
    EXPECT_EQ(fresh->getState(), RadioMenu::kStateWaiting);
}

TEST_F(RadioMenuTest, SettingTheChosenItemSwapsThePressedLookWithoutActivating) {
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    menu->setSelectedItem(b);
    // Set from code, the old item is let go first and the new one pressed after it. No "!"
    // appears, because choosing this way does not activate.
    EXPECT_EQ(recorder->take(), (Events{"A-", "B+"}));
    EXPECT_EQ(menu->getSelectedItem(), b);
    EXPECT_FALSE(a->isSelected());
    // Choosing the chosen item again lets it go and presses it again.
    menu->setSelectedItem(b);
    EXPECT_EQ(recorder->take(), (Events{"B-", "B+"}));
    EXPECT_TRUE(b->isSelected());
}

TEST_F(RadioMenuTest, ReleaseOnThePressedItemChoosesAndActivatesIt) {
    down(kB);
    // The look changes at the press, but the choice is settled only by what follows: a release
    // here makes it B, a cancel gives it back to A.
    EXPECT_EQ(recorder->take(), (Events{"B+", "A-"}));
    EXPECT_EQ(menu->getState(), RadioMenu::kStateTracking);
    up(kB);
    // B already has its pressed look from the touch, so the release adds the activation alone.
    EXPECT_EQ(recorder->take(), (Events{"B!"}));
    EXPECT_EQ(menu->getSelectedItem(), b);
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getState(), RadioMenu::kStateWaiting);
    EXPECT_EQ(catcher->began, 0) << "the menu swallows what it claims";
}

TEST_F(RadioMenuTest, SlidingOffEveryItemKeepsTheLastOnePressedAndChoosesItAtRelease) {
    down(kB);
    move(kOff);
    up(kOff);
    // The same three events as a press and release in place: moving off all items records nothing,
    // so B is still the pressed one when the finger lifts.
    EXPECT_EQ(recorder->take(), (Events{"B+", "A-", "B!"}));
    EXPECT_EQ(menu->getSelectedItem(), b);
    EXPECT_TRUE(b->isSelected());
}

TEST_F(RadioMenuTest, SlidingBackOntoTheChosenItemActivatesItAgain) {
    down(kB);
    move(kA);
    up(kA);
    // The press gives B+ A-, the move onto A gives B- A+, and the release gives A!. A is activated
    // although it was the chosen item all along.
    EXPECT_EQ(recorder->take(), (Events{"B+", "A-", "B-", "A+", "A!"}));
    EXPECT_EQ(menu->getSelectedItem(), a);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
}

TEST_F(RadioMenuTest, ReleaseOnAnotherItemWithoutMovingOntoItKeepsTheChoice) {
    down(kB);
    up(kA);
    // With no move in between, the menu still holds B as pressed when the release lands on A. It
    // goes back to A's look and activates nothing, the same events as a cancel.
    EXPECT_EQ(recorder->take(), (Events{"B+", "A-", "A+", "B-"}));
    EXPECT_EQ(menu->getSelectedItem(), a);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(menu->getState(), RadioMenu::kStateWaiting);
}

TEST_F(RadioMenuTest, CancelRestoresTheChosenItemsLook) {
    down(kB);
    cancel();
    EXPECT_EQ(recorder->take(), (Events{"B+", "A-", "A+", "B-"}));
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), a);
    EXPECT_EQ(menu->getState(), RadioMenu::kStateWaiting);
}

TEST_F(RadioMenuTest, CancellingAPressOnTheChosenItemLeavesItChosenButNormal) {
    down(kA);
    cancel();
    // The first A+ is the press, with no A- since no other item has to be let go. The cancel then
    // presses the chosen item and lets the touched one go, as it does for B; here both are A, so
    // the A- comes last and decides the look.
    EXPECT_EQ(recorder->take(), (Events{"A+", "A+", "A-"}));
    EXPECT_EQ(menu->getSelectedItem(), a);
    EXPECT_FALSE(a->isSelected());
}

TEST_F(RadioMenuTest, RefusesASecondTouchWhileTrackingAndTouchesOffItems) {
    down(kB, 0);
    down(kA, 1);
    EXPECT_EQ(catcher->began, 1) << "the second touch went past the menu";
    EXPECT_EQ(recorder->take(), (Events{"B+", "A-"}));
    // Ends the first touch so that the menu is waiting again. Otherwise the next press could be
    // refused for tracking rather than for missing the items.
    up(kB);
    recorder->take();

    down(kOff);
    EXPECT_EQ(catcher->began, 2);
    EXPECT_TRUE(recorder->take().empty());
    EXPECT_EQ(menu->getState(), RadioMenu::kStateWaiting);
}

TEST_F(RadioMenuTest, TakesTouchesWhateverItsVisibilityAndEnabledFlag) {
    menu->setEnabled(false);
    menu->setVisible(false);
    down(kB);
    up(kB);
    EXPECT_EQ(menu->getSelectedItem(), b);
    EXPECT_EQ(catcher->began, 0);
}

TEST_F(RadioMenuTest, SkipsHiddenAndDisabledItems) {
    b->setVisible(false);
    down(kB);
    a->setEnabled(false);
    // Touch 0 is still down, so this press uses another id. The menu never began tracking touch 0,
    // so it is the disabled flag that turns this one away.
    down(kA, 1);
    EXPECT_EQ(catcher->began, 2);
    EXPECT_EQ(menu->getState(), RadioMenu::kStateWaiting);
}

TEST_F(RadioMenuTest, LeavingTheSceneMidTouchEndsItAsACancel) {
    down(kB);
    // The scene gives up its hold on the menu when it is removed, so the test keeps one of its own
    // until the menu has been added again.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    EXPECT_EQ(recorder->take(), (Events{"B+", "A-", "A+", "B-"}));
    EXPECT_EQ(menu->getState(), RadioMenu::kStateWaiting);
    scene()->addChild(menu, 1);
    menu->release();
    // Touch 0 was never lifted, hence the new id. Tracking it shows that the interrupted touch
    // left nothing behind that blocks the next.
    down(kB, 1);
    EXPECT_EQ(menu->getState(), RadioMenu::kStateTracking);
}

}  // namespace
