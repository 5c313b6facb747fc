// RadioMenu: a menu in which one item, the chosen one, keeps its pressed look until another is
// chosen. A touch slides a highlight across the items; the item under the finger at release (or
// the last one passed over, when the finger ends off every item) becomes the chosen one and is
// activated. Category buttons, board tools and ranking tabs use it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Menu.h"

class RadioMenu : public engine::Menu {
public:
    enum State { kStateWaiting = 0, kStateTracking = 1 };

    // An empty radio menu at the window centre; items are added as children, then the chosen one
    // is set with setSelectedItem before the first touch.
    static RadioMenu* create();
    const char* className() const override { return "RadioMenu"; }

    // Makes `item` the chosen one and shows it pressed (the previous one goes back to normal).
    // It is not activated.
    void setSelectedItem(engine::MenuItem* item);
    engine::MenuItem* getSelectedItem() const { return chosenItem.get(); }
    int getState() const { return state; }

    // ---- touches (visibility and the enabled flag are not consulted) ----
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // Leaving the scene in the middle of a touch ends it as a cancel, so the menu comes back
    // waiting.
    void onExit() override;

private:
    // The chosen item shows its press again and the tracked one lets go; nothing is chosen.
    void restoreChoice();

    int state = kStateWaiting;
    engine::RefPtr<engine::MenuItem> chosenItem;
    engine::RefPtr<engine::MenuItem> trackedItem;
};
