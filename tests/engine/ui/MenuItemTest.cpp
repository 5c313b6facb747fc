/*
 * Drives menu items that show different images for their normal, pressed and disabled states, and
 * a toggle that swaps between whole items. The sprite, image and base item tests call the items'
 * state methods directly and then read back visibility, size or recorded fields. The toggle tests
 * put a toggle in a menu on a running scene, so taps travel through touch dispatch to the toggle,
 * which steps its index and then calls the watcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "tests/engine/FieldRecorder.h"
#include "tests/support/DirectorFixture.h"

namespace {

using engine::MenuItem;
using engine::MenuItemSprite;
using engine::MenuItemToggle;
using engine::Node;
using engine::Ref;

// An empty node with a size is enough of an image here, because the item tests look at size,
// visibility, anchor and passed-down colour but never at pixels.
Node* image(float width, float height) {
    Node* node = Node::create();
    node->setContentSize({width, height});
    return node;
}

TEST(MenuItemSprite, ShowsTheImageThatFitsItsState) {
    Node* normal = image(140, 140);
    Node* pressed = image(150, 150);
    Node* disabled = image(140, 140);
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, disabled);
    ASSERT_NE(item, nullptr);
    // The pressed image is 150 x 150, so a size of 140 x 140 shows that the item measures itself
    // by the normal image and not by the largest one.
    EXPECT_EQ(item->getContentSize(), engine::Size(140, 140));
    EXPECT_EQ(item->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    ASSERT_EQ(item->getChildrenCount(), 3u);
    EXPECT_EQ(item->getChildren()[0], normal);
    EXPECT_EQ(pressed->getAnchorPoint(), engine::Vec2(0, 0));

    // The nodes are captured by reference and read at each call, so the same lambda reports the
    // state after each step below, in the order normal, pressed, disabled.
    auto shown = [&] {
        return std::vector<bool>{normal->isVisible(), pressed->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->selected();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    item->unselected();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    item->setEnabled(true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

TEST(MenuItemSprite, WithoutPressedOrDisabledImageKeepsTheNormalOne) {
    Node* normal = image(10, 10);
    MenuItemSprite* item = MenuItemSprite::create(normal, nullptr);
    item->selected();
    // The pressed state is kept even though there is no picture for it, so the normal image has to
    // stay visible or the item would vanish while held.
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    item->setEnabled(false);
    EXPECT_TRUE(normal->isVisible());
    // The normal image is the one that cannot be left out: without it no item is made.
    EXPECT_EQ(MenuItemSprite::create(nullptr, image(10, 10)), nullptr);
}

TEST(MenuItemSprite, PassesOpacityAndColourToItsImages) {
    Node* normal = image(10, 10);
    MenuItemSprite* item = MenuItemSprite::create(normal, image(10, 10));
    item->setOpacity(51);
    item->setColor({255, 0, 128});
    // The image was given no opacity or colour of its own, so what it displays is exactly what was
    // set on the item.
    EXPECT_EQ(normal->getDisplayedOpacity(), 51);
    EXPECT_EQ(normal->getDisplayedColor(), (engine::Color3B{255, 0, 128}));
}

TEST(MenuItemImage, MakesItsImagesFromFramesOrFiles) {
    engine::Texture2D* sheet =
        engine::Texture2D::createWithPixels(40, 20, std::vector<uint8_t>(40 * 20 * 4, 255));
    auto& frames = engine::SpriteFrameCache::shared();
    frames.addSpriteFrame(engine::SpriteFrame::create(sheet, {0, 0, 20, 20}, "up.png"), "up.png");
    // The pressed frame is half as high as the normal one, so the 20 x 20 size checked below can
    // come from "up.png" alone.
    frames.addSpriteFrame(engine::SpriteFrame::create(sheet, {20, 0, 20, 10}, "down.png"), "down.png");
    engine::MenuItemImage* item = engine::MenuItemImage::create("#up.png", "#down.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(20, 20));
    auto* pressed = dynamic_cast<engine::Sprite*>(item->getSelectedImage());
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->getDisplayName(), "down.png");
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    // A pressed image that is not there is left out; a missing normal image fails.
    EXPECT_EQ(engine::MenuItemImage::create("#up.png", "#gone.png")->getSelectedImage(), nullptr);
    EXPECT_EQ(engine::MenuItemImage::create("#gone.png", "#down.png"), nullptr);
}

TEST(MenuItem, DescribesSelectedAndEnabled) {
    MenuItem* item = MenuItem::create();
    item->selected();
    item->setEnabled(false);
    enginetest::FieldRecorder fields;
    item->describe(fields);
    EXPECT_EQ(fields.fields["selected"], "true");
    EXPECT_EQ(fields.fields["enabled"], "false");
}

// Stores the index as it stands inside the call-back. A toggle that called back first and advanced
// afterwards would record 0, 1, 0 instead of 1, 0, 1.
struct ToggleWatcher {
    std::vector<unsigned> indexAtCall;
    void onToggle(Ref* sender) {
        indexAtCall.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
    }
};

class MenuItemToggleTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        on = MenuItemSprite::create(image(80, 80), image(80, 80));
        // The second item has another size than the first, which lets the tests see the toggle
        // take on the size of the item it shows.
        off = MenuItemSprite::create(image(60, 40), nullptr);
        toggle = MenuItemToggle::create(&watcher, &ToggleWatcher::onToggle, {on, off});
        engine::Menu* menu = engine::Menu::create({toggle});
        scene()->addChild(menu);
    }

    ToggleWatcher watcher;
    MenuItemSprite* on = nullptr;
    MenuItemSprite* off = nullptr;
    MenuItemToggle* toggle = nullptr;
};

TEST_F(MenuItemToggleTest, AdvancesItsIndexBeforeItsCallBackAndWraps) {
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(toggle->getContentSize(), engine::Size(80, 80));
    tap(819, 512);
    tap(819, 512);
    tap(819, 512);
    // With two items the index starts at 0 and goes to 1, wraps to 0, and goes to 1 again.
    EXPECT_EQ(watcher.indexAtCall, (std::vector<unsigned>{1, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(toggle->getContentSize(), engine::Size(60, 40));
    // Only the shown item is a child; it sits over the toggle's rectangle.
    ASSERT_EQ(toggle->getChildrenCount(), 1u);
    // The item is anchored at its middle, so covering a 60 x 40 toggle means standing at half that
    // size.
    EXPECT_EQ(off->getPosition(), engine::Vec2(30, 20));
}

TEST_F(MenuItemToggleTest, PassesPressAndEnabledStateToItsItems) {
    touch(engine::TouchPhase::Began, 819, 512);
    EXPECT_TRUE(on->isSelected());
    touch(engine::TouchPhase::Cancelled, 819, 512);
    EXPECT_FALSE(on->isSelected());

    toggle->setEnabled(false);
    // The item that is not shown must be disabled as well, or it would come up enabled after a
    // later switch.
    EXPECT_FALSE(off->isEnabled());
    // Calling activate directly goes round the menu's hit test, so the toggle itself has to refuse
    // while disabled: no step and no call-back.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_TRUE(watcher.indexAtCall.empty());
}

TEST_F(MenuItemToggleTest, SetSelectedIndexIgnoresIndicesOutOfRange) {
    toggle->setSelectedIndex(1);
    // Two items allow indices 0 and 1. An index of 2 is dropped, neither wrapped to 0 nor clamped,
    // so the 1 set before it stays.
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    enginetest::FieldRecorder fields;
    toggle->describe(fields);
    // The recorder holds numbers as decimal text, so the expected string is "1.000000" and not
    // "1".
    EXPECT_EQ(fields.fields["selectedIndex"], std::to_string(1.0));
    EXPECT_EQ(MenuItemToggle::create({}), nullptr);
}

}  // namespace
