// MenuItem: the base of every menu button. It is told when a finger presses and leaves it
// (selected/unselected) and, on release, activates: its call-back runs with the item as sender.
// Items pass their opacity and colour on to their children (the images).
#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Node.h"

namespace engine {

// A menu call-back receives the activated item as its sender.
using MenuCallback = Callback<void(Ref*)>;

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const MenuCallback& callback);
    template <typename T, typename M>
    static MenuItem* create(T* target, void (M::*method)(Ref*)) {
        return create(MenuCallback(target, method));
    }
    bool init() override;
    virtual bool init(const MenuCallback& callback);
    const char* className() const override { return "MenuItem"; }

    // --- call-back ------------------------------------------------------------------------
    void setCallback(const MenuCallback& callback) { callback_ = callback; }
    template <typename T, typename M>
    void setTarget(T* target, void (M::*method)(Ref*)) {
        setCallback(MenuCallback(target, method));
    }
    // Runs the call-back when the item is enabled.
    virtual void activate();

    // --- pressed look and enabled state ---------------------------------------------------
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void describe(NodeDescriber& out) const override;

private:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
