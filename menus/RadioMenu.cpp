#include "menus/RadioMenu.h"

#include <utility>

RadioMenu* RadioMenu::create() {
    return engine::createAutoreleased<RadioMenu>();
}

void RadioMenu::setSelectedItem(engine::MenuItem* item) {
    if (chosenItem) chosenItem->unselected();
    chosenItem = item;
    if (item) item->selected();
}

// ---- touches ----

bool RadioMenu::onTouchBegan(engine::Touch* touch) {
    if (state == kStateTracking) return false;
    engine::MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    item->selected();
    trackedItem = item;
    // Only the item under the finger looks pressed while the touch lasts.
    if (item != chosenItem.get() && chosenItem) chosenItem->unselected();
    state = kStateTracking;
    return true;
}

void RadioMenu::onTouchMoved(engine::Touch* touch) {
    engine::MenuItem* item = getItemForTouch(touch);
    // Off every item the last one passed over stays pressed.
    if (!item || item == trackedItem.get()) return;
    if (trackedItem) trackedItem->unselected();
    item->selected();
    trackedItem = item;
}

void RadioMenu::onTouchEnded(engine::Touch* touch) {
    engine::MenuItem* item = getItemForTouch(touch);
    if (item && item != trackedItem.get()) {
        // The finger jumped to another item without a move onto it: the choice stays.
        restoreChoice();
        return;
    }
    engine::RefPtr<engine::MenuItem> released = std::move(trackedItem);
    state = kStateWaiting;
    chosenItem = released;
    // Activated even when it already was the chosen item; it keeps its pressed look.
    if (released) released->activate();
}

void RadioMenu::onTouchCancelled(engine::Touch*) {
    restoreChoice();
}

void RadioMenu::onExit() {
    if (state == kStateTracking) restoreChoice();
    Menu::onExit();
}

void RadioMenu::restoreChoice() {
    engine::RefPtr<engine::MenuItem> tracked = std::move(trackedItem);
    state = kStateWaiting;
    if (chosenItem) chosenItem->selected();
    if (tracked) tracked->unselected();
}
