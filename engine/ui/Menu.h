// Menu: a layer holding menu items. Its origin starts at the window centre, so items are placed
// relative to it. It takes touches at priority -128 and swallows what it claims: a touch-down
// presses the item under the finger, moving slides the press across items, release activates
// the pressed item and cancel just lets it go.
#pragma once

#include <vector>

#include "engine/core/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;
    static constexpr float kDefaultPadding = 5;

    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);
    bool init() override;
    virtual bool init(const std::vector<MenuItem*>& items);
    const char* className() const override { return "Menu"; }

    // A disabled menu refuses every touch-down.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The first child, in child order, that is a visible, enabled menu item whose rectangle
    // (0, 0)-(content size) in its own space holds the touch point, edges included.
    MenuItem* getItemForTouch(Touch* touch) const;

    // --- layout (every child, in child order, around the menu's origin) ---------------------
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    // A column centred on the origin, first child on top, `padding` between neighbours.
    void alignItemsVerticallyWithPadding(float padding);
    // Rows of `rowCounts[i]` items, top to bottom, the block centred vertically on the origin and
    // each item hanging from its row's top; within a row the items share the window width evenly.
    // Children beyond the counted ones are left where they are.
    void alignItemsInColumns(const std::vector<unsigned>& rowCounts);

    // --- touches ------------------------------------------------------------------------------
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    // Leaving the scene while an item is pressed lets it go, so the menu comes back waiting.
    void onExit() override;

private:
    enum class State { Waiting, Tracking };

    // Ends the press: the pressed item, if any, is unselected and optionally activated.
    void letGo(bool activate);

    State state_ = State::Waiting;
    RefPtr<MenuItem> selectedItem_;
    bool enabled_ = true;
};

}  // namespace engine
