// The paged grid: its layout in pages, the dead zone and the end limits of a swipe, the snap,
// taps and presses that leave their item, and the inner menu's quarter pick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "menus/PLSelectionItem4.h"
#include "menus/PieceMenu.h"
#include "menus/SlidingMenuGrid.h"
#include "tests/menus/MenuScreenFixture.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

// The default window: 1638 x 1024.
constexpr float kWidth = 1638;
// Pages of a vertical grid lie this far apart, those of a horizontal one kWidth.
constexpr float kHeight = 1024;
// Items of 100 x 100 on a 150-unit step: the first centre at (300, 1024 - 200).
const Vec2 kOrigin(300, 200);
// Both steps are positive although rows run downwards: the grid subtracts the vertical one, giving
// rows at 824, 674 and 524.
const Vec2 kSpacing(150, 150);
constexpr float kItemSide = 100;
// Nothing lies there on any page.
const Vec2 kEmpty(1300, 100);

// Builds grids of plain square items and records what they activate. Touches can be sent as whole
// gestures or phase by phase, so a test can look at the grid in the middle of a drag.
class Grid : public MenuScreenFixture {
protected:
    // Makes a 3 x 3 grid, so nine items fill a page. A test that builds again first removes the
    // earlier grid, which would otherwise take touches too.
    SlidingMenuGrid* build(int count, bool vertical = false) {
        std::vector<engine::MenuItem*> items;
        for (int i = 0; i < count; ++i) {
            auto* image = engine::Sprite::create();
            // A sprite without a picture has no size of its own; the rectangle gives the item an
            // area that can be hit.
            image->setTextureRect({0, 0, kItemSide, kItemSide});
            items.push_back(engine::MenuItemSprite::create(image, nullptr, this, &Grid::onItem));
        }
        grid = SlidingMenuGrid::menuWithArray(items, 3, 3, kOrigin, kSpacing, vertical);
        // A failed build is returned as null for the caller's ASSERT_TRUE to report.
        if (grid) scene()->addChild(grid);
        step();
        return grid;
    }
    // Items are children of the inner menu, in the order they were handed over.
    engine::MenuItem* item(size_t i) const {
        return static_cast<engine::MenuItem*>(grid->getMenu()->getChildren().at(i));
    }
    // Down at `from`, then moves along x (or y) to each offset, then up at the last one.
    void swipe(Vec2 from, const std::vector<float>& offsets, bool vertical = false) {
        // Offsets count from the touch-down point, not from the previous one: {-5, -11} ends 11
        // units left. With no offsets this is a plain tap.
        touch(TouchPhase::Began, from.x, from.y);
        Vec2 at = from;
        for (float offset : offsets) {
            at = vertical ? Vec2(from.x, from.y + offset) : Vec2(from.x + offset, from.y);
            touch(TouchPhase::Moved, at.x, at.y);
        }
        touch(TouchPhase::Ended, at.x, at.y);
    }
    // Lets a snap finish.
    void settle() { step(SlidingMenuGrid::kSnapDuration + 0.1f); }

public:
    // Keeps every call in order, so an item activated twice is seen as two entries.
    void onItem(engine::Ref* sender) { activated.push_back(sender); }
    std::vector<engine::Ref*> activated;
    SlidingMenuGrid* grid = nullptr;
};

// Page counts round up: nine items need one page, the tenth opens a second. An empty grid is valid
// and has none.
TEST_F(Grid, PagesHoldColumnsTimesRowsItemsAndLieOneWindowApart) {
    const struct {
        int items;
        int pages;
    } cases[] = {{0, 0}, {1, 1}, {9, 1}, {10, 2}, {18, 2}, {19, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        ASSERT_TRUE(build(c.items));
        EXPECT_EQ(grid->getPageCount(), c.pages);
        grid->removeFromParent();
    }
    ASSERT_TRUE(build(10));
    // Rows fill from the left and then downwards. Item 4 is column 1, row 1: 300 + 150 = 450 and
    // 824 - 150 = 674.
    EXPECT_EQ(item(0)->getPosition(), Vec2(300, 824));
    EXPECT_EQ(item(4)->getPosition(), Vec2(450, 674));
    EXPECT_EQ(item(8)->getPosition(), Vec2(600, 524));
    // The tenth item takes the first cell again, one window width further: 300 + 1638 = 1938.
    EXPECT_EQ(item(9)->getPosition(), Vec2(300 + kWidth, 824));
    EXPECT_EQ(grid->getMenu()->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(grid->getThresholdPageLimit(), kWidth / 4);
    EXPECT_FLOAT_EQ(grid->GetSwipeDeadZone(), 10);
    grid->removeFromParent();

    ASSERT_TRUE(build(10, true));
    // Vertical pages follow below one another: 824 - 1024 = -200.
    EXPECT_EQ(item(9)->getPosition(), Vec2(300, 824 - kHeight));
    EXPECT_FLOAT_EQ(grid->getThresholdPageLimit(), kHeight / 4);
}

TEST_F(Grid, AReleaseChangesPageOnlyBeyondTheDeadZone) {
    // The dead zone is felt in whole units: 10.9 stays and 11 turns. Since the pages of a vertical
    // grid lie below each other, dragging up brings the next one. At either end a drag outwards
    // changes nothing, however long.
    const struct {
        const char* what;
        bool vertical;
        int startPage;  // 1-based
        float drag;
        int page;  // 0-based, after the release
    } cases[] = {
        {"10.9 is not beyond 10", false, 1, -10.9f, 0},
        {"11 is", false, 1, -11, 1},
        {"right on the first page", false, 1, 11, 0},
        {"right brings the previous page", false, 2, 11, 0},
        {"left on the last page", false, 2, -200, 1},
        {"up brings the next page", true, 1, 11, 1},
        {"down brings the previous page", true, 2, -11, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(build(10, c.vertical));
        grid->gotoPage(c.startPage, false);
        // The halfway sample of an 11-unit drag, 5.5, is still inside the dead zone, so the drag
        // has to be recognised by a later move.
        swipe(kEmpty, {c.drag / 2, c.drag}, c.vertical);
        settle();
        EXPECT_EQ(grid->getCurrentPage(), c.page);
        EXPECT_EQ(grid->getPosition(), grid->GetPositionOfCurrentPage());
        EXPECT_FALSE(grid->isMoving());
        // The swipe begins and ends on empty ground, so an activation could only come from the
        // drag itself.
        EXPECT_TRUE(activated.empty());
        grid->removeFromParent();
    }
}

TEST_F(Grid, OnOnePageALongDragSpringsBackIn0_3Seconds) {
    ASSERT_TRUE(build(9));
    touch(TouchPhase::Began, kEmpty.x, kEmpty.y);
    // 300 stays under the end limit of 409.5, so the grid follows the finger in full.
    touch(TouchPhase::Moved, kEmpty.x - 300, kEmpty.y);
    EXPECT_EQ(grid->getPosition(), Vec2(-300, 0));
    EXPECT_TRUE(grid->isMoving());
    touch(TouchPhase::Ended, kEmpty.x - 300, kEmpty.y);
    step(0.25f);
    // Just before the end it is still more than 10 units away, which rules out a jump; the next
    // 0.05 seconds complete the 0.3.
    EXPECT_LT(grid->getPositionX(), -10);
    step(0.05f);
    EXPECT_EQ(grid->getCurrentPage(), 0);
    EXPECT_EQ(grid->getPosition(), Vec2(0, 0));
}

TEST_F(Grid, BeyondTheFirstAndLastPageTheGridStopsFollowingAtTheLimit) {
    ASSERT_TRUE(build(19));
    const float limit = kWidth / 4;
    touch(TouchPhase::Began, kEmpty.x, kEmpty.y);
    touch(TouchPhase::Moved, kEmpty.x + limit - 1, kEmpty.y);
    touch(TouchPhase::Moved, kEmpty.x + limit + 50, kEmpty.y);
    // The limit is 409.5. The move to 408.5 is followed, the one to 459.5 is ignored as a whole,
    // so the grid stays at 408.5 and does not advance to the limit.
    EXPECT_EQ(grid->getPosition(), Vec2(limit - 1, 0));
    touch(TouchPhase::Ended, kEmpty.x + limit + 50, kEmpty.y);
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 0);
    EXPECT_EQ(grid->getPosition(), Vec2(0, 0));

    // A middle page follows any drag.
    grid->gotoPage(2, false);
    touch(TouchPhase::Began, kEmpty.x, kEmpty.y);
    touch(TouchPhase::Moved, kEmpty.x + limit + 50, kEmpty.y);
    // Page 2 rests at -1638, and with neighbours on both sides there is no limit: -1638 + 459.5 =
    // -1178.5.
    EXPECT_EQ(grid->getPosition(), Vec2(-kWidth + limit + 50, 0));
    // A cancel ends the drag where it began.
    touch(TouchPhase::Cancelled, kEmpty.x + limit + 50, kEmpty.y);
    settle();
    // A release at this distance would have turned the page; a cancel returns to the one shown
    // before.
    EXPECT_EQ(grid->getPosition(), Vec2(-kWidth, 0));
    EXPECT_FALSE(grid->isMoving());

    grid->gotoPage(3, false);
    touch(TouchPhase::Began, kEmpty.x, kEmpty.y);
    touch(TouchPhase::Moved, kEmpty.x - limit + 1, kEmpty.y);
    touch(TouchPhase::Moved, kEmpty.x - limit - 50, kEmpty.y);
    // The same limit at the other end: -3276 - 408.5 = -3684.5.
    EXPECT_EQ(grid->getPositionX(), -2 * kWidth - limit + 1);
    touch(TouchPhase::Ended, kEmpty.x - limit - 50, kEmpty.y);
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 2);
    EXPECT_EQ(grid->getPosition(), Vec2(-2 * kWidth, 0));
}

TEST_F(Grid, APressWithinTheDeadZoneActivatesItsItemOnceOnRelease) {
    ASSERT_TRUE(build(10));
    const Vec2 at = item(4)->getPosition();
    touch(TouchPhase::Began, at.x, at.y);
    EXPECT_TRUE(item(4)->isSelected());
    EXPECT_TRUE(activated.empty());
    // A finger that trembles within the dead zone (10) is still a press.
    touch(TouchPhase::Moved, at.x + 6, at.y - 6);
    EXPECT_EQ(grid->getPosition(), Vec2(0, 0));
    touch(TouchPhase::Ended, at.x + 6, at.y - 6);
    // The press marks the item at touch-down, but the action waits for the release and happens
    // once.
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0], item(4));
    EXPECT_FALSE(item(4)->isSelected());
    EXPECT_EQ(grid->getState(), SlidingMenuGrid::kStateWaiting);
}

// A swipe whose every sample lands on a box turns the page and starts nothing (it used to start
// the box it began on and never turn).
TEST_F(Grid, AMoveBeyondTheDeadZoneIsAPageDragAlsoOverItems) {
    ASSERT_TRUE(build(10));
    const Vec2 from = item(4)->getPosition();
    // Item 3 is the left neighbour in the same row, so the drag is 300 - 450 = -150 and ends on
    // another item.
    const Vec2 to = item(3)->getPosition();
    touch(TouchPhase::Began, from.x, from.y);
    touch(TouchPhase::Moved, to.x, to.y);
    // The press is given up as soon as the move counts as a drag; otherwise the release would
    // activate the item.
    EXPECT_FALSE(item(4)->isSelected());
    EXPECT_EQ(grid->getPosition(), Vec2(to.x - from.x, 0));
    touch(TouchPhase::Ended, to.x, to.y);
    EXPECT_TRUE(activated.empty());
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 1);
}

TEST_F(Grid, AMoveBeyondTheDeadZoneLetsThePressGoAndDragsFromTheTouchDown) {
    ASSERT_TRUE(build(10));
    const Vec2 at = item(0)->getPosition();
    touch(TouchPhase::Began, at.x, at.y);
    touch(TouchPhase::Moved, at.x - 60, at.y);
    EXPECT_FALSE(item(0)->isSelected());
    // The grid moves the full 60 units, not 60 less the dead zone of 10, so it stays under the
    // finger.
    EXPECT_EQ(grid->getPosition(), Vec2(-60, 0));
    touch(TouchPhase::Moved, at.x - 70, at.y);
    EXPECT_EQ(grid->getPosition(), Vec2(-70, 0));
    touch(TouchPhase::Ended, at.x - 70, at.y);
    EXPECT_TRUE(activated.empty());
    settle();
    EXPECT_EQ(grid->getCurrentPage(), 1);
}

TEST_F(Grid, ACancelledPressLetsGoWithoutActivating) {
    ASSERT_TRUE(build(3));
    const Vec2 at = item(1)->getPosition();
    touch(TouchPhase::Began, at.x, at.y);
    touch(TouchPhase::Cancelled, at.x, at.y);
    EXPECT_FALSE(item(1)->isSelected());
    // Both sides forget the press: the item is no longer marked and the grid holds no reference to
    // it, so the next touch starts afresh.
    EXPECT_FALSE(grid->getSelectedItem());
    EXPECT_EQ(grid->getState(), SlidingMenuGrid::kStateWaiting);
    EXPECT_TRUE(activated.empty());
}

TEST_F(Grid, TheScreensMenusStillSeeTheTouchesTheGridTakes) {
    ASSERT_TRUE(build(3));
    auto* image = engine::Sprite::create();
    image->setTextureRect({0, 0, 100, 100});
    engine::MenuItemSprite* button = engine::MenuItemSprite::create(image, nullptr, this, &Grid::onItem);
    engine::Menu* menu = engine::Menu::create({button});
    // The button sits at its menu's origin, so moving the menu puts the button on ground where the
    // grid has no items. The grid can begin a swipe there, yet the button must still get its tap.
    menu->setPosition(kEmpty);
    scene()->addChild(menu);
    step();
    tap(kEmpty.x, kEmpty.y);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0], button);
}

TEST_F(Grid, GotoPageTakesOneBasedPagesWithinTheGrid) {
    ASSERT_TRUE(build(10));
    const struct {
        int page;
        // Anything below 1 means the first page and anything past the end the last: 99 shows index
        // 1 of two pages.
        int shown;
    } cases[] = {{0, 0}, {-3, 0}, {1, 0}, {2, 1}, {99, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        grid->gotoPage(c.page, false);
        EXPECT_EQ(grid->getCurrentPage(), c.shown);
        EXPECT_EQ(grid->getPosition(), Vec2(-kWidth * static_cast<float>(c.shown), 0));
    }
    grid->gotoPage(1, true);
    // An animated change starts from the old place. The last row above left the grid on the second
    // page, and it has not moved before time passes.
    EXPECT_EQ(grid->getPositionX(), -kWidth);
    settle();
    EXPECT_EQ(grid->getPosition(), Vec2(0, 0));
}

TEST_F(Grid, APageLabelHangsUnderItsPagesLastRow) {
    ASSERT_TRUE(build(10));
    // A missing label is accepted and ignored.
    grid->setPageLabel(1, nullptr);
    auto* label = engine::Node::create();
    label->setContentSize({40, 20});
    // Page 5 of two is brought down to the last one, which is why the label is expected one window
    // width to the right.
    grid->setPageLabel(5, label);
    EXPECT_EQ(label->getParent(), grid);
    EXPECT_EQ(label->getZOrder(), SlidingMenuGrid::kPageLabelZ);
    // Half the label's size is added so that its upper left corner marks the spot: x is 1638 + 300
    // + 20 = 1958, y is 1024 - 200 - 450 - 10 = 364.
    EXPECT_EQ(label->getPosition(), Vec2(kWidth + 300 + 20, kHeight - 200 - 3 * 150 - 10));
}

TEST_F(Grid, TheInnerMenuPicksTheTouchedQuarterOfAnOpenFourPartBox) {
    Common::loadInGame(scene());
    std::vector<engine::Sprite*> pieces;
    for (int i = 0; i < 4; ++i)
        pieces.push_back(engine::Sprite::create("pic/puzzle-2-0-" + std::to_string(i) + ".png"));
    PLSelectionItem4* box = PLSelectionItem4::create(pieces, this, &Grid::onItem);
    ASSERT_TRUE(box);
    grid = SlidingMenuGrid::menuWithArray({box}, 3, 3, kOrigin, kSpacing);
    scene()->addChild(grid);
    step();
    const Vec2 centre = box->getPosition();
    // A quarter of the width from the box's centre is the middle of a piece, in either direction.
    const float quarter = box->getContentSize().width / 4;
    const struct {
        const char* what;
        Vec2 at;
        int piece;
    } cases[] = {
        {"bottom right", centre + Vec2(quarter, -quarter), 3},
        {"top left", centre + Vec2(-quarter, quarter), 0},
        {"top right", centre + Vec2(quarter, quarter), 1},
        {"bottom left", centre + Vec2(-quarter, -quarter), 2},
        {"the centre, on every edge", centre, 3},
    };
    // This spot picks piece 3 once the box is open, so an index still at 0 proves that the lock
    // held.
    tap(cases[0].at.x, cases[0].at.y);
    EXPECT_EQ(box->getSelectedIndex(), 0) << "a locked box ignores the pick";
    box->setUnlocked(true);
    // The first row expects 3 because the index starts at 0: a row expecting 0 would pass there
    // without any pick. "top left" comes after it, when 0 is a real change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        activated.clear();
        touch(TouchPhase::Began, c.at.x, c.at.y);
        // The piece is chosen at touch-down, so it is already set when the release activates the
        // box. At the exact centre all four quarters touch, and the last one, 3, wins.
        EXPECT_EQ(box->getSelectedIndex(), c.piece);
        touch(TouchPhase::Ended, c.at.x, c.at.y);
        EXPECT_EQ(activated.size(), 1u);
    }
}

}  // namespace
