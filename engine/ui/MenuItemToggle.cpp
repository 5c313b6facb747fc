/*
 * Holds several menu items but keeps only the one at index_ in the node tree, while items_ retains
 * them all. Activation moves the index, swaps the child and then lets MenuItem run the call-back.
 * Presses reach only the shown item; enabling reaches every item.
 */
#include "engine/ui/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, const MenuCallback& callback) {
    return createAutoreleased<MenuItemToggle>(items, callback);
}

bool MenuItemToggle::init(const std::vector<MenuItem*>& items, const MenuCallback& callback) {
    if (!MenuItem::init(callback)) return false;
    for (MenuItem* item : items) addSubItem(item);
    if (items_.empty()) return false;
    index_ = static_cast<unsigned>(items_.size());  // nothing shown yet, so index 0 is a change
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (item) items_.emplace_back(item);
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size() || index == index_) return;
    // The old item is removed without cleanup because it may be shown again; items_ keeps it alive
    // meanwhile.
    if (MenuItem* old = getSelectedItem()) removeChild(old, false);
    index_ = index;
    MenuItem* item = items_[index].get();
    addChild(item);
    const Size& size = item->getContentSize();
    setContentSize(size);
    // MenuItem's init centres the anchor, so a 100 x 40 item placed at (50, 20) fills the toggle.
    item->setPosition(size.width / 2, size.height / 2);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index_ < items_.size() ? items_[index_].get() : nullptr;
}

void MenuItemToggle::activate() {
    // With three items, index 2 goes to (2 + 1) % 3 = 0. A single item stays at 0, yet the
    // call-back still runs.
    if (isEnabled()) setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (auto& item : items_) item->setEnabled(enabled);
}

void MenuItemToggle::describe(NodeDescriber& out) const {
    MenuItem::describe(out);
    out.field("selectedIndex", static_cast<int>(index_));
}

}  // namespace engine
