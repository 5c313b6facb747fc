/*
 * Runs a stored handler after the base class has changed the item's look, passing the item itself.
 * Both directions share one helper that skips an empty slot, so installing handlers is optional.
 */
#include "menus/MenuItemSpriteExt.h"

MenuItemSpriteExt* MenuItemSpriteExt::create(engine::Node* normal, engine::Node* selected) {
    return create(normal, selected, engine::MenuCallback());
}

MenuItemSpriteExt* MenuItemSpriteExt::create(engine::Node* normal, engine::Node* selected,
                                             const engine::MenuCallback& callback) {
    return engine::createAutoreleased<MenuItemSpriteExt>(normal, selected, nullptr, callback);
}

void MenuItemSpriteExt::selected() {
    MenuItemSprite::selected();
    call(selectedHandler_);
}

void MenuItemSpriteExt::unselected() {
    MenuItemSprite::unselected();
    call(unselectedHandler_);
}

void MenuItemSpriteExt::cleanup() {
    selectedHandler_ = Target();
    unselectedHandler_ = Target();
    MenuItemSprite::cleanup();
}

void MenuItemSpriteExt::call(const Target& slot) {
    // Testing the object is enough: install fills object and method together or not at all.
    if (!slot.object) return;
    // The handler may install another one in its place; keep this pair alive until it returns.
    const Target running = slot;
    running.method(this);
}
