/*
 * Lays out a menu's children and turns one touch at a time into presses on its items.
 * onTouchBegan() moves the state from Waiting to Tracking, onTouchMoved() changes which item is
 * pressed, and release, cancel and onExit() all finish through letGo(), which returns to Waiting.
 * The pressed item is held in selectedItem_, which may be null while tracking, when the finger is
 * between items. The layout methods only set child positions when called, so they must be called
 * again after children or sizes change.
 */
#include "engine/ui/Menu.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/ui/HitTest.h"

namespace engine {
namespace {

// Counts the node's own vertical scale, so a child of height 40 at scale 0.5 takes up 20.
float scaledHeight(const Node* node) {
    return node->getContentSize().height * node->getScaleY();
}

}  // namespace

Menu* Menu::create() {
    return createAutoreleased<Menu>();
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(items);
}

bool Menu::init() {
    return init(std::vector<MenuItem*>());
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    const Size win = Director::shared().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    for (MenuItem* item : items) addChild(item);
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    const Vec2 point = touch->getLocation();
    for (Node* child : getChildren()) {
        // Children of other types give null here and are passed over, though the layout methods do
        // place them.
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isVisible() && item->isEnabled() && containsWorldPoint(*item, point)) return item;
    }
    return nullptr;
}

// --- layout ----------------------------------------------------------------------------------

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& children = getChildren();
    // Without this, size() - 1 below would wrap round to a huge unsigned value.
    if (children.empty()) return;
    float height = padding * static_cast<float>(children.size() - 1);
    for (const Node* child : children) height += scaledHeight(child);
    float top = height / 2;
    for (Node* child : children) {
        const float h = scaledHeight(child);
        // Heights 20 and 40 with padding 10 make 70, so top starts at 35: the first child goes to
        // 25, top drops to 5, and the second goes to -15.
        child->setPosition(0, top - h / 2);
        top -= h + padding;
    }
}

void Menu::alignItemsInColumns(const std::vector<unsigned>& rowCounts) {
    const auto& children = getChildren();
    // Row heights first: the tallest item of each row.
    std::vector<float> rowHeights;
    // Runs on across the rows, and the placing loop below repeats the same walk, so both agree on
    // which child is in which row.
    size_t next = 0;
    for (unsigned count : rowCounts) {
        float rowHeight = 0;
        for (unsigned i = 0; i < count && next < children.size(); ++i, ++next)
            rowHeight = std::max(rowHeight, scaledHeight(children[next]));
        // A row with no children left still gets an entry of height 0 and its padding, keeping
        // rowHeights in step with rowCounts.
        rowHeights.push_back(rowHeight);
    }
    float height = kDefaultPadding * static_cast<float>(rowHeights.empty() ? 0 : rowHeights.size() - 1);
    for (float h : rowHeights) height += h;

    const float winWidth = Director::shared().getWinSize().width;
    float rowTop = height / 2;
    next = 0;
    for (size_t row = 0; row < rowCounts.size(); ++row) {
        const unsigned count = rowCounts[row];
        // n items leave n + 1 equal gaps. With a window 480 wide and 3 items the step is 120,
        // giving x = -120, 0 and 120 around the centre.
        const float columnWidth = winWidth / static_cast<float>(count + 1);
        for (unsigned column = 0; column < count && next < children.size(); ++column, ++next) {
            Node* child = children[next];
            child->setPosition(columnWidth * static_cast<float>(column + 1) - winWidth / 2,
                               rowTop - scaledHeight(child) / 2);
        }
        rowTop -= rowHeights[row] + kDefaultPadding;
    }
}

// --- touches ---------------------------------------------------------------------------------

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while the first is still tracking.
    if (state_ != State::Waiting || !enabled_ || !isShownWithAncestors(*this)) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    state_ = State::Tracking;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (state_ != State::Tracking) return;
    MenuItem* item = getItemForTouch(touch);
    // Staying on the same item must not call selected() again.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    // May become null when the finger slides off; the state stays Tracking, so sliding back onto
    // an item presses it again.
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch*) {
    letGo(true);
}

void Menu::onTouchCancelled(Touch*) {
    letGo(false);
}

void Menu::onExit() {
    if (state_ == State::Tracking) letGo(false);
    Layer::onExit();
}

void Menu::letGo(bool activate) {
    // The press is cleared before the item's hooks run, since activate() may lead to code that
    // touches this menu again or removes it. The local reference keeps the item alive until the
    // end, and no member of the menu is used after the calls.
    RefPtr<MenuItem> item = std::move(selectedItem_);
    state_ = State::Waiting;
    if (!item) return;
    item->unselected();
    if (activate) item->activate();
}

}  // namespace engine
