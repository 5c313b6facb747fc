/*
 * Exercises an EditBox inside a scene by taps, by text sent through the shared TextInput and by
 * the box's own methods, then reads back its text, its focus and the label it shows. Focus links
 * the parts: a focused box makes TextInput active and receives what is inserted there, and once
 * the focus is lost, inserted text no longer reaches it. The fixture places one box at known
 * bounds for each test, so taps can aim at its edges.
 */
#include "engine/ui/EditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Scale9Sprite.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TextInput.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/DirectorFixture.h"

namespace {

using engine::EditBox;
using engine::TextInput;
using engine::TouchPhase;

engine::Scale9Sprite* background() {
    // The pixels are made in memory, 30 * 30 of four bytes each, so no image file is needed.
    engine::Texture2D* texture =
        engine::Texture2D::createWithPixels(30, 30, std::vector<uint8_t>(30 * 30 * 4, 200));
    return engine::Scale9Sprite::createWithSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 30, 30}));
}

class EditBoxTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        gfxtest::requireFont(gfxtest::kLatinFont);
        EditBox::setDefaultFontName(gfxtest::kLatinFont);
        box = EditBox::create({355, 53}, background());
        // create() can return null, as it does for a missing background, so this has to come
        // before the setters.
        ASSERT_NE(box, nullptr);
        // With the anchor at (0, 0) the position is the box's lowest corner, which puts the far
        // edges at 100 + 355 = 455 and 100 + 53 = 153.
        box->setAnchorPoint({0, 0});
        box->setPosition(100, 100);  // spans (100, 100)-(455, 153)
        box->setTouchPriority(-200);
        scene()->addChild(box);
    }

    // Finds the label by its type among the direct children, or returns null. It is looked up anew
    // on each call, so a test never holds on to a label that the box has since replaced.
    const engine::LabelTTF* label() const {
        for (engine::Node* child : box->getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) return label;
        return nullptr;
    }

    EditBox* box = nullptr;
};

TEST_F(EditBoxTest, StretchesItsBackgroundAndShowsThePlaceholderWhileEmpty) {
    EXPECT_EQ(box->getBackground()->getContentSize(), engine::Size(355, 53));
    box->setPlaceHolder("Name");
    box->setFontColor({0, 0, 255});
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->getString(), "Name");
    // The font colour is meant for entered text only; the placeholder keeps a different one.
    EXPECT_NE(label()->getFontFillColor(), (engine::Color3B{0, 0, 255}));
    box->setText("Ann");
    EXPECT_EQ(label()->getString(), "Ann");
    EXPECT_EQ(label()->getFontFillColor(), (engine::Color3B{0, 0, 255}));
    EXPECT_EQ(EditBox::create({10, 10}, nullptr), nullptr);
}

TEST_F(EditBoxTest, ATapTakesTheFocusAndATouchElsewhereGivesItUp) {
    EXPECT_FALSE(TextInput::shared().isActive());
    tap(100, 153);  // the corner counts
    EXPECT_TRUE(box->isFocused());
    EXPECT_TRUE(TextInput::shared().isActive());
    TextInput::shared().insertText("Bob");
    EXPECT_EQ(box->getText(), "Bob");
    // The bar is a cursor that exists only in the label while the box has the focus; getText()
    // never includes it.
    EXPECT_EQ(label()->getString(), "Bob|");

    // One unit beyond the right edge at 455.
    tap(456, 120);
    EXPECT_FALSE(box->isFocused());
    EXPECT_FALSE(TextInput::shared().isActive());
    EXPECT_EQ(label()->getString(), "Bob");
    TextInput::shared().insertText("!");
    EXPECT_EQ(box->getText(), "Bob");
}

TEST_F(EditBoxTest, TakesTouchesBeforeAMenuBeneathWithItsPriority) {
    int menuTaps = 0;
    engine::MenuItem* item =
        engine::MenuItem::create(engine::MenuCallback([&](engine::Ref*) { ++menuTaps; }));
    // Far larger than the box, so that both taps below fall on the item and only the box decides
    // who gets the first.
    item->setContentSize({2000, 2000});
    scene()->addChild(engine::Menu::create({item}));
    tap(200, 120);
    EXPECT_TRUE(box->isFocused());
    EXPECT_EQ(menuTaps, 0);
    // Outside the box the touch goes on to the menu.
    tap(600, 600);
    EXPECT_EQ(menuTaps, 1);
    EXPECT_FALSE(box->isFocused());
}

TEST_F(EditBoxTest, IgnoresTapsWhileHidden) {
    box->setVisible(false);
    tap(200, 120);
    EXPECT_FALSE(box->isFocused());
}

TEST_F(EditBoxTest, CountsCharactersNotBytesAndErasesWholeCharacters) {
    box->focus();
    // Ü takes two bytes and ko kai three, but they fill only two of the three places, so just the
    // "a" of "abc" still fits.
    box->setMaxLength(3);
    box->insertText("\xC3\x9C\xE0\xB8\x81");  // Ü and Thai ko kai
    box->insertText("abc");
    EXPECT_EQ(box->getText(),
              "\xC3\x9C\xE0\xB8\x81"
              "a");
    box->deleteBackward();
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "\xC3\x9C");
    box->deleteBackward();
    // The text is already empty here, and erasing must leave it so.
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, DropsControlCharactersAndBrokenUtf8AndEndsEditingAtALineBreak) {
    box->focus();
    struct Case {
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"a\tb\x7f", "ab"},       {"\xC3", ""},  // cut short
        {"\xC0\xAF", ""},                        // overlong '/'
        {"\xED\xA0\x80", ""},                    // a surrogate
        {"\xF4\x90\x80\x80", ""},                // past U+10FFFF
        {"x\xFFy", "xy"},         {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        // Removes what the previous row left. The focus lasts through the loop because no row
        // contains a line break.
        box->setText("");
        TextInput::shared().insertText(c.typed);
        EXPECT_EQ(box->getText(), c.text) << c.typed;
    }
    box->setText("");
    // The text before the break is kept, the rest is dropped, and the box gives up the focus.
    TextInput::shared().insertText("ok\nlost");
    EXPECT_EQ(box->getText(), "ok");
    EXPECT_FALSE(box->isFocused());
}

TEST_F(EditBoxTest, LeavingTheSceneOrAnotherBoxTakesTheFocus) {
    EditBox* other = EditBox::create({100, 40}, background());
    scene()->addChild(other);
    box->focus();
    other->focus();
    EXPECT_FALSE(box->isFocused());
    // No placeholder was set, so an empty label shows that the cursor went away with the focus.
    EXPECT_EQ(label()->getString(), "");
    // The removed box had the focus, so TextInput must let go of it instead of sending text to a
    // box outside the scene.
    other->removeFromParent();
    EXPECT_FALSE(TextInput::shared().isActive());
}

}  // namespace
