// MenuItemSpriteExt: a sprite menu item that also calls a handler each time it takes its pressed
// look and another each time it returns to its normal look (the selection screen wobbles the
// category icons with them). The item holds a counted reference to each handler's target.
#pragma once

#include <type_traits>

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/ui/MenuItemSprite.h"

class MenuItemSpriteExt : public engine::MenuItemSprite {
public:
    // A handler receives the item.
    using Handler = engine::Callback<void(engine::Node*)>;

    // ---- creation (autoreleased; no disabled image) ----
    static MenuItemSpriteExt* create(engine::Node* normal, engine::Node* selected);
    static MenuItemSpriteExt* create(engine::Node* normal, engine::Node* selected,
                                     const engine::MenuCallback& callback);
    template <typename T, typename M>
    static MenuItemSpriteExt* create(engine::Node* normal, engine::Node* selected, T* target,
                                     void (M::*method)(engine::Ref*)) {
        return create(normal, selected, engine::MenuCallback(target, method));
    }
    const char* className() const override { return "MenuItemSpriteExt"; }

    // ---- handlers ----
    // Replace the handler, retaining `target` and releasing the previous one. Without a target or
    // a method nothing changes.
    template <typename T, typename M>
    void setSelectedHandler(T* target, void (M::*method)(engine::Node*)) {
        install(selectedHandler_, target, Handler(target, method));
    }
    template <typename T, typename M>
    void setUnselectedHandler(T* target, void (M::*method)(engine::Node*)) {
        install(unselectedHandler_, target, Handler(target, method));
    }

    // The sprite item's look first, then the handler.
    void selected() override;
    void unselected() override;
    // Clean-up also lets go of the handlers' targets, so a screen that owns its items and
    // handles their presses is not kept alive by them.
    void cleanup() override;

private:
    struct Target {
        engine::RefPtr<engine::Ref> object;
        Handler method;
    };

    template <typename T>
    static void install(Target& slot, T* target, const Handler& method) {
        static_assert(std::is_base_of<engine::Ref, T>::value, "a handler's target must be counted");
        if (!target || !method) return;
        slot.object = target;
        slot.method = method;
    }
    void call(const Target& slot);

    Target selectedHandler_;
    Target unselectedHandler_;
};
