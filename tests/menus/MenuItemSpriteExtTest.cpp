/*
 * Checks a menu item that tells handlers when it is pressed, released and activated. A watcher
 * notes which image is showing at the moment of each call, which makes the order of image change
 * and handler visible. The remaining tests count references, since an item holds its handlers'
 * targets, and make sure that a screen handling its own items is still destroyed.
 */
#include "menus/MenuItemSpriteExt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "tests/support/DirectorFixture.h"

namespace {

using engine::Node;
using engine::Ref;

// A handler target that notes, at each call, which image of the item is showing.
class Watcher : public Node {
public:
    static Watcher* create() { return engine::createAutoreleased<Watcher>(); }
    void onSelected(Node* node) { seen.push_back("selected, showing " + showing(node)); }
    void onUnselected(Node* node) { seen.push_back("unselected, showing " + showing(node)); }
    void onActivated(Ref*) { seen.push_back("activated"); }

    std::vector<std::string> seen;

private:
    static std::string showing(Node* node) {
        // Works for an item without a pressed image too. The pressed image is looked at first, so
        // it wins if both are visible.
        auto* item = dynamic_cast<MenuItemSpriteExt*>(node);
        if (!item) return "no item";
        if (item->getSelectedImage() && item->getSelectedImage()->isVisible()) return "pressed";
        return item->getNormalImage()->isVisible() ? "normal" : "nothing";
    }
};

// A sprite without a picture has no size of its own, so it is given one.
engine::Sprite* image() {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setContentSize({80, 40});
    return sprite;
}

using Seen = std::vector<std::string>;

class MenuItemSpriteExtTest : public testing_support::DirectorFixture {
protected:
    // The fixture keeps its own reference, so the watcher and its notes can still be read after an
    // item has let go of it.
    engine::RefPtr<Watcher> watcher = Watcher::create();
};

TEST_F(MenuItemSpriteExtTest, HandlersRunAfterTheLookHasChanged) {
    MenuItemSpriteExt* item =
        MenuItemSpriteExt::create(image(), image(), watcher.get(), &Watcher::onActivated);
    item->setSelectedHandler(watcher.get(), &Watcher::onSelected);
    item->setUnselectedHandler(watcher.get(), &Watcher::onUnselected);
    item->selected();
    item->unselected();
    item->activate();
    EXPECT_EQ(watcher->seen, (Seen{"selected, showing pressed", "unselected, showing normal", "activated"}));
    EXPECT_EQ(item->getDisabledImage(), nullptr);
}

TEST_F(MenuItemSpriteExtTest, WithoutAPressedImageOnlyTheHandlerShowsThePress) {
    MenuItemSpriteExt* item = MenuItemSpriteExt::create(image(), nullptr);
    item->setSelectedHandler(watcher.get(), &Watcher::onSelected);
    item->selected();
    // The normal image stays visible because there is nothing to replace it with, yet the item
    // still counts as selected.
    EXPECT_EQ(watcher->seen, (Seen{"selected, showing normal"}));
    EXPECT_TRUE(item->isSelected());
}

TEST_F(MenuItemSpriteExtTest, HandlersHoldTheirTargetsAndAHandlerWithoutTargetOrMethodIsIgnored) {
    // Includes the reference the release pool has yet to drop, which is why the last check expects
    // one less. With a base of 2 the count goes to 4 with both handlers, 3 after one is replaced,
    // and 1 at the end.
    const unsigned base = watcher->referenceCount();
    engine::RefPtr<MenuItemSpriteExt> item = MenuItemSpriteExt::create(image(), image());
    item->setSelectedHandler(watcher.get(), &Watcher::onSelected);
    item->setUnselectedHandler(watcher.get(), &Watcher::onUnselected);
    // Each handler holds the target separately, even when both name the same one.
    EXPECT_EQ(watcher->referenceCount(), base + 2);

    void (Watcher::*none)(Node*) = nullptr;
    item->setSelectedHandler(watcher.get(), none);
    // A null target comes with a different method here, so if the call were taken the notes below
    // would change.
    item->setSelectedHandler(static_cast<Watcher*>(nullptr), &Watcher::onUnselected);
    EXPECT_EQ(watcher->referenceCount(), base + 2);
    item->selected();
    EXPECT_EQ(watcher->seen, (Seen{"selected, showing pressed"})) << "the first handler stays";

    // A new target replaces the old one, which is let go.
    engine::RefPtr<Watcher> other = Watcher::create();
    item->setSelectedHandler(other.get(), &Watcher::onSelected);
    EXPECT_EQ(watcher->referenceCount(), base + 1);
    item->selected();
    EXPECT_EQ(other->seen.size(), 1u);

    item.reset();
    engine::ReleasePool::shared().drain();
    EXPECT_EQ(watcher->referenceCount(), base - 1) << "only our own reference is left";
}

// A screen layer that owns a menu of items handled by the layer itself.
class Screen : public engine::Layer {
public:
    static Screen* create(bool* destroyed) {
        Screen* screen = engine::createAutoreleased<Screen>();
        // The flag is written from the destructor, so it must outlive the screen.
        screen->destroyed_ = destroyed;
        MenuItemSpriteExt* item = MenuItemSpriteExt::create(image(), image());
        // The screen owns the menu, the menu the item, and the item's handlers hold the screen.
        // This ring has to be broken when the screen leaves, or its destructor would never run.
        item->setSelectedHandler(screen, &Screen::onIcon);
        item->setUnselectedHandler(screen, &Screen::onIcon);
        screen->addChild(engine::Menu::create({item}));
        return screen;
    }
    ~Screen() override {
        if (destroyed_) *destroyed_ = true;
    }
    void onIcon(Node*) {}

private:
    bool* destroyed_ = nullptr;
};

TEST_F(MenuItemSpriteExtTest, AScreenHandlingItsOwnItemsGoesAwayWithItsScene) {
    bool destroyed = false;
    engine::Scene* screenScene = engine::Scene::create();
    screenScene->addChild(Screen::create(&destroyed));
    director().replaceScene(screenScene);
    // The screen has to have been the running scene first; only the second replacement makes it
    // leave.
    step();
    director().replaceScene(engine::Scene::create());
    step();
    EXPECT_TRUE(destroyed);
}

}  // namespace
