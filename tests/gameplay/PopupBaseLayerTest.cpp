/*
 * Tests what a popup does whatever it shows: the dark cover, the opening slide, the blocking of
 * touches and the report to its owner on leaving. ProbePopup records when and where onStart()
 * runs, and Owner records the call back together with the touch registration at that moment, so
 * the order of events can be checked afterwards. The timing checks step to a frame or two on
 * either side of the opening's end.
 */
#include "gameplay/PopupBaseLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/io/Log.h"
#include "tests/gameplay/PopupFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Vec2;

// Records when its start hook runs and where it stood then.
class ProbePopup : public PopupBaseLayer {
public:
    static ProbePopup* create() { return engine::createAutoreleased<ProbePopup>(); }
    void onStart() override {
        ++starts;
        positionAtStart = getPosition();
    }
    int starts = 0;
    // A place the popup neither starts from nor arrives at, so a start hook that did not run shows
    // in the comparison with (0, 0).
    Vec2 positionAtStart{-1, -1};
};

// The owner a popup reports back to.
struct Owner {
    void onPopupClosed(engine::Node* popup) {
        closed.push_back(popup);
        // Asked inside the call back, while the popup is still leaving. The cast goes sideways
        // from Node to the touch interface, which works because the popup's real type has both.
        stillRegistered = engine::Director::shared().getTouchDispatcher().isRegistered(
            dynamic_cast<engine::TouchDelegate*>(popup));
        if (reopenIn) reopenIn->addChild(replacement = ProbePopup::create());
    }
    std::vector<engine::Node*> closed;
    bool stillRegistered = true;
    engine::Node* reopenIn = nullptr;
    ProbePopup* replacement = nullptr;
};

class PopupBaseLayerTest : public popup_testing::PopupFixture {};

TEST_F(PopupBaseLayerTest, DarkensTheWholeScreen) {
    PopupBaseLayer* popup = PopupBaseLayer::create();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(popup->getOpacity(), 180);
    EXPECT_EQ(popup->getContentSize(), director().getWinSize());
}

TEST_F(PopupBaseLayerTest, SlidesUpFromBelowAndStartsOnlyOnceArrived) {
    ProbePopup* popup = ProbePopup::create();
    scene()->addChild(popup);
    EXPECT_EQ(popup->getPosition(), Vec2(0, -1024));

    // Two frames before the 0.4 s are over, then one frame past them: the hook must run between
    // those two moments.
    step(0.4f - 2 * kDt);
    EXPECT_EQ(popup->starts, 0);
    EXPECT_LT(popup->getPositionY(), 0);
    EXPECT_GT(popup->getPositionY(), -1024);

    step(3 * kDt);
    EXPECT_EQ(popup->starts, 1);
    EXPECT_EQ(popup->positionAtStart, Vec2(0, 0));
    step(1);
    EXPECT_EQ(popup->starts, 1);
}

TEST_F(PopupBaseLayerTest, AGivenOpeningReplacesTheSlide) {
    ProbePopup* popup = ProbePopup::create();
    // Given before addChild(), as the opening runs once the popup enters the scene. The delay
    // moves nothing, so (0, 0) at the start shows that the popup was not left below the screen.
    popup->setAction(engine::DelayTime::create(1));
    scene()->addChild(popup);
    step(1 - 2 * kDt);
    EXPECT_EQ(popup->starts, 0);
    step(3 * kDt);
    EXPECT_EQ(popup->starts, 1);
    EXPECT_EQ(popup->positionAtStart, Vec2(0, 0));
}

TEST_F(PopupBaseLayerTest, NothingBeneathAnOpenPopupSeesATouchButItsOwnMenuDoes) {
    putBoardUnderneath();
    const Vec2 centre(819, 512);
    // Both taps arrive while nothing covers the board: the first presses the button, which keeps
    // it from the catcher, the second reaches the catcher. Without this check the counts below
    // could stay unchanged for the wrong reason.
    tap(centre.x, centre.y);
    tap(10, 10);
    ASSERT_EQ(buttonPresses, 1);
    ASSERT_EQ(catcher->began, 1);

    PopupBaseLayer* popup = PopupBaseLayer::create();
    int ownPresses = 0;
    auto* image = engine::Sprite::create();
    image->setTextureRect({0, 0, 100, 100});
    auto* own = engine::MenuItemSprite::create(image, nullptr,
                                               engine::MenuCallback([&](engine::Ref*) { ++ownPresses; }));
    own->setPosition(300, 0);
    popup->addChild(engine::Menu::create({own}));
    scene()->addChild(popup);
    step(0.5f);

    for (Vec2 at : {centre, Vec2(10, 10), Vec2(1600, 1000), centre + Vec2(300, 0)}) tap(at.x, at.y);
    EXPECT_EQ(buttonPresses, 1);
    EXPECT_EQ(catcher->began, 1);
    EXPECT_EQ(ownPresses, 1);

    popup->removeFromParent();
    tap(centre.x, centre.y);
    EXPECT_EQ(buttonPresses, 2);
}

TEST_F(PopupBaseLayerTest, TheBackTargetRunsOncePerExitAfterTheTouchDelegateIsGone) {
    LogCapture log;
    Owner owner;
    PopupBaseLayer* popup = PopupBaseLayer::create();
    popup->setTarget(&owner, &Owner::onPopupClosed);
    scene()->addChild(popup);
    step(0.5f);
    EXPECT_TRUE(owner.closed.empty());

    // Removal may drop the last reference to the popup; the extra one keeps it alive for the
    // comparison and the steps after it, until release() below.
    popup->retain();
    popup->removeFromParent();
    ASSERT_EQ(owner.closed, std::vector<engine::Node*>{popup});
    EXPECT_FALSE(owner.stillRegistered);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "PopupBaseLayer on Exit"), log.lines.end());
    step(0.5f);
    EXPECT_EQ(owner.closed.size(), 1u);
    popup->release();
}

TEST_F(PopupBaseLayerTest, APopupReplacedWithItsSceneReportsBackToo) {
    Owner owner;
    PopupBaseLayer* popup = PopupBaseLayer::create();
    popup->setTarget(&owner, &Owner::onPopupClosed);
    scene()->addChild(popup);
    // A single frame, so the popup is still sliding when its scene is replaced. It must report
    // even though the test does not remove it by hand.
    step();
    director().replaceScene(engine::Scene::create());
    step();
    EXPECT_EQ(owner.closed.size(), 1u);
}

TEST_F(PopupBaseLayerTest, APopupWithoutTargetLeavesSilently) {
    LogCapture log;
    PopupBaseLayer* popup = PopupBaseLayer::create();
    scene()->addChild(popup);
    step();
    popup->removeFromParent();
    step();
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "PopupBaseLayer on Exit"), 1);
}

TEST_F(PopupBaseLayerTest, TheOwnerMayOpenTheNextPopupFromItsCallBack) {
    putBoardUnderneath();
    Owner owner;
    owner.reopenIn = scene();
    PopupBaseLayer* popup = PopupBaseLayer::create();
    popup->setTarget(&owner, &Owner::onPopupClosed);
    scene()->addChild(popup);
    step(0.5f);
    popup->removeFromParent();
    ASSERT_TRUE(owner.replacement);
    step(0.5f);
    EXPECT_EQ(owner.replacement->starts, 1);
    // The old popup's leaving must not undo the registration of the new one: the touch has to stop
    // there.
    tap(819, 512);
    EXPECT_EQ(buttonPresses, 0);
    EXPECT_EQ(catcher->began, 0);
}

}  // namespace
