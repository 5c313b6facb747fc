// MenuItemToggle: a menu item that shows one of several sub-items at a time. Activating it
// advances the shown index (wrapping to 0) before its call-back runs, so the call-back reads
// the new index.
#pragma once

#include <vector>

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(const std::vector<MenuItem*>& items, const MenuCallback& callback = {});
    template <typename T, typename M>
    static MenuItemToggle* create(T* target, void (M::*method)(Ref*), const std::vector<MenuItem*>& items) {
        return create(items, MenuCallback(target, method));
    }
    // Fails without items.
    virtual bool init(const std::vector<MenuItem*>& items, const MenuCallback& callback);
    using MenuItem::init;
    const char* className() const override { return "MenuItemToggle"; }

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    // Shows sub-item `index` (out of range: ignored); the toggle takes that item's size.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    // The shown sub-item takes the pressed look.
    void selected() override;
    void unselected() override;
    // Enables or disables every sub-item with the toggle.
    void setEnabled(bool enabled) override;

    void describe(NodeDescriber& out) const override;

private:
    std::vector<RefPtr<MenuItem>> items_;
    unsigned index_ = 0;
};

}  // namespace engine
