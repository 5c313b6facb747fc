/*
 * Shows menu items as pages by moving one layer. Creation hands the items to an inner PieceMenu,
 * and a layout pass gives them fixed places and counts the pages; after that, turning a page
 * changes only the grid's own position, which is worked out from the 0-based currentPage. A touch
 * begins as a press on selectedItem and turns into a drag once moving is set. That flag decides
 * whether the release activates the item or chooses a page to slide to.
 */
#include "menus/SlidingMenuGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionMove.h"
#include "engine/core/Director.h"
#include "engine/io/Log.h"
#include "engine/ui/HitTest.h"
#include "menus/PieceMenu.h"

namespace {

engine::Size windowSize() {
    return engine::Director::shared().getWinSize();
}

}  // namespace

SlidingMenuGrid* SlidingMenuGrid::menuWithArray(const std::vector<engine::MenuItem*>& items, int cols,
                                                int rows, const engine::Vec2& position,
                                                const engine::Vec2& spacing, bool vertical) {
    // The new grid starts with a reference held here: failure gives it up with release(), success
    // leaves it to the autorelease pool, so a caller that keeps the grid must add it to a parent
    // or retain it.
    auto* grid = new SlidingMenuGrid();
    if (!grid->initWithArray(items, cols, rows, position, spacing, vertical)) {
        grid->release();
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

bool SlidingMenuGrid::initWithArray(const std::vector<engine::MenuItem*>& items, int cols, int rows,
                                    const engine::Vec2& position, const engine::Vec2& spacing,
                                    bool vertical) {
    // layOutPages wraps when a counter equals cols or rows. With zero columns that would never
    // happen, and the items would run on in one endless row.
    if (!Layer::init() || cols < 1 || rows < 1) return false;
    const engine::Size window = windowSize();
    // A quarter of the window along the paging axis, so 80 for sideways paging in a window 320
    // wide.
    thresholdPageLimit = 0.25f * (vertical ? window.height : window.width);

    selectedItem = nullptr;
    // Before the screen's menus (-128), and without swallowing, so they see every touch too.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);

    menu = PieceMenu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 0);
    // A null entry is skipped and takes no cell, so the items after it move up by one.
    for (engine::MenuItem* item : items)
        if (item) menu->addChild(item, 1, item->getTag());

    // The layout call at the end reads spacing, menuOrigin and the inner menu's children, so all
    // of them must be in place before it runs.
    this->spacing = spacing;
    currentPage = 0;
    moving = false;
    this->rows = rows;
    menuOrigin = position;
    swipeDeadZone = kDefaultSwipeDeadZone;
    verticalPaging = vertical;
    animSpeed = 1;
    state = kStateWaiting;

    if (vertical) {
        buildGridVertical(cols, rows);
    } else {
        buildGrid(cols, rows);
    }
    return true;
}

SlidingMenuGrid::~SlidingMenuGrid() {
    engine::log("Grid Destructor");
}

// ---- layout ----

void SlidingMenuGrid::buildGrid(int cols, int rows) {
    layOutPages(cols, rows, {windowSize().width, 0});
}

void SlidingMenuGrid::buildGridVertical(int cols, int rows) {
    layOutPages(cols, rows, {0, windowSize().height});
}

// Fills each page row by row in the order of the menu's children. During the loop pageCount is the
// index of the page being filled; it becomes a count only after the last line.
void SlidingMenuGrid::layOutPages(int cols, int rows, engine::Vec2 pageStep) {
    const engine::Size window = windowSize();
    const engine::Vec2 at = getPosition();
    int col = 0;
    int row = 0;
    pageCount = 0;
    for (engine::Node* item : menu->getChildren()) {
        const float page = static_cast<float>(pageCount);
        // menuOrigin.y counts down from the top while y grows upwards, hence the subtraction. With
        // the grid at (0, 0), an origin of (60, 100), spacing of 80 both ways and a window 480
        // high, column 1 of row 1 on the first page lands at (140, 300).
        item->setPosition(
            at.x + menuOrigin.x + static_cast<float>(col) * spacing.x + page * pageStep.x,
            window.height - menuOrigin.y + at.y - static_cast<float>(row) * spacing.y - page * pageStep.y);
        if (++col == cols) {
            col = 0;
            if (++row == rows) {
                row = 0;
                ++pageCount;
            }
        }
    }
    // Counts a last page that is only partly filled. With 3 columns and 2 rows, 7 items leave
    // pageCount at 1 after the loop, and 7 > 6 makes it 2; exactly 6 items stay at 1.
    if (static_cast<int>(menu->getChildrenCount()) > cols * rows * pageCount) ++pageCount;
}

// The grid moves against the direction in which the pages are laid out: page index 2 in a window
// 320 wide is shown at x = -640. Lower pages need the grid moved up, so the vertical offset is
// positive.
engine::Vec2 SlidingMenuGrid::GetPositionOfCurrentPage() const {
    const engine::Size window = windowSize();
    const float page = static_cast<float>(currentPage);
    return verticalPaging ? engine::Vec2(0, page * window.height) : engine::Vec2(-page * window.width, 0);
}

engine::Vec2 SlidingMenuGrid::GetPositionOfCurrentPageWithOffset(float offset) const {
    engine::Vec2 position = GetPositionOfCurrentPage();
    (verticalPaging ? position.y : position.x) += offset;
    return position;
}

void SlidingMenuGrid::moveToCurrentPage(bool animated) {
    if (animated) {
        // A snap still running goes on beside the new one; both end on a page position.
        runAction(engine::MoveTo::create(animSpeed * kSnapDuration, GetPositionOfCurrentPage()));
    } else {
        setPosition(GetPositionOfCurrentPage());
    }
}

void SlidingMenuGrid::gotoPage(int page, bool animated) {
    // Turns the 1-based page into an index: with 3 pages, page 5 becomes min(5, 3) - 1 = 2, and
    // page 0 becomes 0.
    currentPage = page <= 0 ? 0 : std::min(page, pageCount) - 1;
    moveToCurrentPage(animated);
}

void SlidingMenuGrid::setPageLabel(int page, engine::Node* node) {
    if (!node) return;
    // As a child of the grid, the label slides along with its page.
    addChild(node, kPageLabelZ);
    const engine::Size window = windowSize();
    // The same conversion to an index as in gotoPage; it relies on pageCount, so the layout must
    // have run.
    const float base = page <= 0 ? 0 : static_cast<float>(std::min(page, pageCount) - 1);
    const engine::Size size = node->getContentSize();
    // The distance from the first row's y: 2 rows spaced 100 apart and a label 40 high give 220.
    const float belowRows = static_cast<float>(rows) * spacing.y + size.height * 0.5f;
    if (verticalPaging) {
        node->setPosition(size.width * 0.5f + menuOrigin.x,
                          window.height - menuOrigin.y - window.height * base - belowRows);
    } else {
        node->setPosition(base * window.width + menuOrigin.x + size.width * 0.5f,
                          window.height - menuOrigin.y - belowRows);
    }
}

// ---- touches ----

engine::MenuItem* SlidingMenuGrid::GetItemWithinTouch(engine::Touch* touch) const {
    const engine::Vec2 point = touch->getLocation();
    for (engine::Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        if (item && engine::containsWorldPoint(*item, point)) return item;
    }
    return nullptr;
}

bool SlidingMenuGrid::onTouchBegan(engine::Touch* touch) {
    touchOrigin = touch->getLocation();
    if (state == kStateTracking) return true;
    if (!moving) {
        selectedItem = GetItemWithinTouch(touch);
        // A disabled item is still remembered but never shown as pressed; the release checks
        // isEnabled() again before activating it.
        if (selectedItem && selectedItem->isEnabled()) selectedItem->selected();
    }
    state = kStateTracking;
    return true;
}

void SlidingMenuGrid::onTouchMoved(engine::Touch* touch) {
    touchStop = touch->getLocation();
    if (!moving) {
        // Within the dead zone the touch is still a press, wherever the finger is; beyond it, it
        // is a page drag, also when every sample lands on a box, and the pressed box lets go.
        if (touchStop.distance(touchOrigin) <= swipeDeadZone) return;
        if (selectedItem && selectedItem->isEnabled()) selectedItem->unselected();
        selectedItem = nullptr;
    }
    moveDelta = alongPaging(touchStop) - alongPaging(touchOrigin);
    // moveDelta is already updated when a move is refused here. The grid stays where it was, yet
    // the release of a running drag is judged by how far the finger went.
    if (!withinPageLimits(moveDelta)) return;
    setPosition(GetPositionOfCurrentPageWithOffset(moveDelta));
    moving = true;
}

// Limits how far the grid can be pulled past its ends. Paging sideways with a limit of 80, the
// first page follows a finger up to just under 80 to the right, and the last page of several the
// same to the left; pages between them follow freely.
bool SlidingMenuGrid::withinPageLimits(float delta) const {
    if (currentPage == 0) return delta < thresholdPageLimit;
    if (currentPage == pageCount - 1) return delta > -thresholdPageLimit;
    return true;
}

int SlidingMenuGrid::pageAfterSwipe(float delta) const {
    // The fraction is dropped before comparing, so with a dead zone of 10 a drag of 10.9 counts as
    // 10 and stays on the page, while 11 turns it.
    const float distance = std::fabs(std::trunc(delta));
    if (pageCount <= 1 || !(distance > swipeDeadZone)) return currentPage;
    // A finger moving right (or, paging vertically, down) brings the previous page.
    const bool previous = verticalPaging ? delta <= 0 : delta > 0;
    if (previous) return currentPage > 0 ? currentPage - 1 : currentPage;
    return currentPage + 1 < pageCount ? currentPage + 1 : currentPage;
}

void SlidingMenuGrid::onTouchEnded(engine::Touch*) {
    if (moving) {
        // A drag activates nothing: its press let go when it left the dead zone.
        moving = false;
        currentPage = pageAfterSwipe(moveDelta);
        // Needed even when the page is unchanged, since the drag has left the grid off its resting
        // place.
        moveToCurrentPage(true);
    } else if (selectedItem && selectedItem->isEnabled()) {
        // Held by a local reference: the activation may rebuild the screen around the item.
        engine::RefPtr<engine::MenuItem> item = selectedItem;
        item->unselected();
        item->activate();
    }
    state = kStateWaiting;
}

void SlidingMenuGrid::onTouchCancelled(engine::Touch*) {
    if (moving) {
        // A drag cut short goes back to its page, so the next touch starts afresh.
        moving = false;
        state = kStateWaiting;
        // currentPage does not change during a drag, so this returns to the page where the drag
        // began.
        moveToCurrentPage(true);
    }
    if (!selectedItem) return;
    selectedItem->unselected();
    selectedItem = nullptr;
    state = kStateWaiting;
}

void SlidingMenuGrid::turnPage(int pages) {
    if (pageCount == 0) return;
    // Clamped to the existing pages: from index 1 of 3 pages, a step of 5 ends at index 2 and a
    // step of -5 at 0.
    const int page = std::max(0, std::min(pageCount - 1, currentPage + pages));
    if (page == currentPage) return;
    currentPage = page;
    moveToCurrentPage(true);
}

void SlidingMenuGrid::onExit() {
    Layer::onExit();
    engine::log("Grid onExit");
}

void SlidingMenuGrid::describe(engine::NodeDescriber& out) const {
    out.field("pageCount", pageCount);
    out.field("currentPage", currentPage);
    out.field("state", state);
    out.field("moving", moving);
    out.field("swipeDeadZone", swipeDeadZone);
}
