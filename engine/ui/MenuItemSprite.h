// MenuItemSprite: a menu item drawn by image nodes (usually sprites): a normal image, an
// optional pressed ("selected") image and an optional disabled image. The images are children
// of the item, normal first; the item is as large as the normal image.
#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const MenuCallback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);
    template <typename T, typename M>
    static MenuItemSprite* create(Node* normal, Node* selected, T* target, void (M::*method)(Ref*)) {
        return create(normal, selected, nullptr, MenuCallback(target, method));
    }
    template <typename T, typename M>
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, T* target,
                                  void (M::*method)(Ref*)) {
        return create(normal, selected, disabled, MenuCallback(target, method));
    }
    // Fails without a normal image.
    virtual bool init(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);
    using MenuItem::init;
    const char* className() const override { return "MenuItemSprite"; }

    // --- images (each replaces the previous one; the normal image also sets the item's size) --
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    // Pressed: the selected image when there is one, else the normal image stays.
    void selected() override;
    void unselected() override;
    // Disabled: the disabled image when there is one, else the normal image stays.
    void setEnabled(bool enabled) override;

private:
    // Puts `image` in `slot` as a child placed over the item's rectangle.
    void replaceImage(Node*& slot, Node* image);
    // Shows exactly the image that fits the current pressed and enabled state.
    void updateImages();

    // Children of the item (the tree retains them).
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
