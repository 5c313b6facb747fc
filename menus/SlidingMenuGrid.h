// SlidingMenuGrid: menu items laid out in pages of a fixed number of columns and rows, side by
// side to the right (or stacked downwards). A press that stays within the swipe dead zone
// activates the item it began on; a movement beyond the dead zone is a drag, wherever the finger
// is: it moves the whole grid with the finger, activates nothing, and on release the grid changes
// page when it went beyond the dead zone along the paging axis, else springs back, moving to the
// page's place in 0.3 s. The chapter menu derives from it.
//
// The grid sees every touch first (priority -130) and swallows none, so the screen's own menus
// still get theirs. Its items live in an inner PieceMenu, which only picks the touched quarter of
// a four-part box.
#pragma once

#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/ui/MenuItem.h"

class PieceMenu;

class SlidingMenuGrid : public engine::Layer {
public:
    static constexpr int kTouchPriority = -130;
    static constexpr int kPageLabelZ = 10;
    static constexpr float kDefaultSwipeDeadZone = 10;
    static constexpr float kSnapDuration = 0.3f;

    enum State { kStateWaiting = 0, kStateTracking = 1 };

    // ---- creation (autoreleased; nullptr when initialisation fails) ----
    static SlidingMenuGrid* menuWithArray(const std::vector<engine::MenuItem*>& items, int cols, int rows,
                                          const engine::Vec2& position, const engine::Vec2& spacing,
                                          bool vertical = false);
    // `position` is the first column's x from the left edge and the first row's y down from the
    // top edge; `spacing` the distance between neighbouring column and row centres.
    bool initWithArray(const std::vector<engine::MenuItem*>& items, int cols, int rows,
                       const engine::Vec2& position, const engine::Vec2& spacing, bool vertical);
    ~SlidingMenuGrid() override;
    const char* className() const override { return "SlidingMenuGrid"; }

    // ---- layout ----
    // Place the inner menu's items page by page, around the grid's position at the time of the
    // call, and count the pages (an empty grid has none).
    void buildGrid(int cols, int rows);
    void buildGridVertical(int cols, int rows);
    int getPageCount() const { return pageCount; }
    int getCurrentPage() const { return currentPage; }
    // Where the grid stands to show the current page, and the same moved by `offset` along the
    // paging axis.
    engine::Vec2 GetPositionOfCurrentPage() const;
    engine::Vec2 GetPositionOfCurrentPageWithOffset(float offset) const;
    // Moves the grid to the current page, in kSnapDuration when `animated`.
    void moveToCurrentPage(bool animated);
    // `page` is 1-based; below 1 shows the first page, beyond the last the last one.
    void gotoPage(int page, bool animated);
    // Moves `pages` pages on (back when negative), animated, stopping at the first and last.
    void turnPage(int pages);
    // Adds `node` (none: nothing happens) under the last row of the 1-based `page`.
    void setPageLabel(int page, engine::Node* node);

    // ---- settings ----
    void SetSwipeDeadZone(float distance) { swipeDeadZone = distance; }
    float GetSwipeDeadZone() const { return swipeDeadZone; }
    void setThresholdPageLimit(float distance) { thresholdPageLimit = distance; }
    float getThresholdPageLimit() const { return thresholdPageLimit; }
    void SetVerticalPaging(bool vertical) { verticalPaging = vertical; }
    bool IsVerticallyPaged() const { return verticalPaging; }
    PieceMenu* getMenu() const { return menu; }

    // ---- touches ----
    // The first item of the inner menu whose rectangle holds the touch, visible and enabled or
    // not; nullptr when there is none.
    engine::MenuItem* GetItemWithinTouch(engine::Touch* touch) const;
    int getState() const { return state; }
    bool isMoving() const { return moving; }
    engine::MenuItem* getSelectedItem() const { return selectedItem.get(); }
    // Claims every touch.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // Lets go of the pressed item; a drag in progress springs back to its page.
    void onTouchCancelled(engine::Touch* touch) override;
    void onExit() override;

    void describe(engine::NodeDescriber& out) const override;

private:
    // The layout of both build calls; each next page starts `pageStep` further right and down.
    void layOutPages(int cols, int rows, engine::Vec2 pageStep);
    // The x (or, paging vertically, y) of a point.
    float alongPaging(const engine::Vec2& point) const { return verticalPaging ? point.y : point.x; }
    // Whether the drag may follow the finger to `delta` on the current page.
    bool withinPageLimits(float delta) const;
    // The page a release after a drag of `delta` asks for.
    int pageAfterSwipe(float delta) const;

    int state = kStateWaiting;
    // The item pressed at touch-down.
    engine::RefPtr<engine::MenuItem> selectedItem;
    engine::Vec2 spacing;
    engine::Vec2 menuOrigin;
    engine::Vec2 touchOrigin;
    engine::Vec2 touchStop;
    int pageCount = 0;
    int currentPage = 0;
    bool moving = false;
    bool verticalPaging = false;
    float moveDelta = 0;
    float swipeDeadZone = kDefaultSwipeDeadZone;
    float animSpeed = 1;
    int rows = 0;
    // A child of the grid.
    PieceMenu* menu = nullptr;
    float thresholdPageLimit = 0;
};
