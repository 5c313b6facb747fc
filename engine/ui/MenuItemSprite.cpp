/*
 * Keeps up to three image nodes as children and shows one of them, chosen from the pressed and
 * enabled flags that MenuItem holds. A changed image or flag ends in updateImages, which works the
 * choice out afresh instead of tracking what was shown before.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, MenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const MenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const MenuCallback& callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, disabled, callback);
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    if (!normal || !MenuItem::init(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// --- images ----------------------------------------------------------------------------------

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // A null image leaves the item at its former size.
    if (image) setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Going on with the same node would remove it from the tree, which is what retains it, before
    // adding it back.
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image);
        // The image's corner, not its centre, goes to the item's origin, so the normal image
        // covers the item exactly.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
    }
    updateImages();
}

void MenuItemSprite::updateImages() {
    // Disabled is tested before pressed, so an item in both states shows its disabled image if it
    // has one. selected_ is the image node here; MenuItem's private flag of that name is read
    // through isSelected().
    Node* shown = normal_;
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isSelected() && selected_) {
        shown = selected_;
    }
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setVisible(image == shown);
}

// --- state -----------------------------------------------------------------------------------

void MenuItemSprite::selected() {
    // The base sets the flag first, because updateImages reads it.
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

}  // namespace engine
