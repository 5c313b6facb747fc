#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create() {
    return createAutoreleased<MenuItem>();
}

MenuItem* MenuItem::create(const MenuCallback& callback) {
    return createAutoreleased<MenuItem>(callback);
}

bool MenuItem::init() {
    return init(MenuCallback());
}

bool MenuItem::init(const MenuCallback& callback) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    callback_ = callback;
    return true;
}

// --- call-back -------------------------------------------------------------------------------

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The call-back may remove the item (a scene change, a popup closing); keep it alive.
    RefPtr<MenuItem> keep(this);
    MenuCallback callback = callback_;
    callback(this);
}

// --- pressed look and enabled state ----------------------------------------------------------

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::describe(NodeDescriber& out) const {
    out.field("selected", selected_);
    out.field("enabled", enabled_);
}

}  // namespace engine
