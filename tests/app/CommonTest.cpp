/*
 * Checks the shared helpers in Common: time texts, language codes, digit and font labels, atlas
 * loading and menu sprites. The text tests are plain tables of inputs and expected strings. The
 * others run in a fixture that builds a small asset root of its own, so they can name the exact
 * sheet, cell size and font behind a label. Size class, language and sprite frames live in shared
 * objects, so a test that depends on one of them sets or clears it before calling the helper.
 */
#include "app/Common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/gfx/LabelAtlas.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteBatchNode.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/MenuItemSprite.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/AtlasFiles.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::Color3B;
using engine::LabelAtlas;
using engine::LabelTTF;
using engine::Size;
using engine::Vec2;

// ---- texts ----

TEST(CommonTextTest, CreateTimeRoundsUpToWholeSeconds) {
    // A started second counts as a whole one: 59.2 becomes 60 and shows as "01:00". Minutes are
    // not folded into hours, so 3599.5 gives "60:00". Negative times and NaN show as zero. The
    // clamped case is 2147483647 seconds, which is 35791394 minutes and 7 seconds.
    const struct {
        float seconds;
        const char* expected;
    } cases[] = {
        {0.0f, "00:00"},        {0.01f, "00:01"},
        {59.0f, "00:59"},       {59.2f, "01:00"},
        {61.5f, "01:02"},       {600.0f, "10:00"},
        {3599.5f, "60:00"},     {6000.0f, "100:00"},
        {-3.0f, "00:00"},       {std::numeric_limits<float>::quiet_NaN(), "00:00"},
        {1e30f, "35791394:07"},  // clamped to the largest whole number of seconds an int holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Common::createTime(c.seconds), c.expected);
    }
}

TEST(CommonTextTest, TimeStringShowsHoursMinutesAndSeconds) {
    // 3725 seconds are one hour (3600), two minutes (120) and 5 seconds. Hours are neither padded
    // nor wrapped into days, so 360000 gives "100:00:00".
    const struct {
        int seconds;
        const char* expected;
    } cases[] = {
        {3725, "1:02:05"}, {0, "0:00:00"}, {59, "0:00:59"}, {3600, "1:00:00"}, {360000, "100:00:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Common::getTimeString(c.seconds), c.expected);
    }
}

TEST(CommonTextTest, LanguagePostfixes) {
    const struct {
        int language;
        const char* expected;
    } cases[] = {{1, "en"}, {2, "my"}, {3, "th"}, {4, "id"}, {0, "en"}, {7, "en"}, {-1, "en"}};
    // Numbers outside 1 to 4 fall back to "en". EXPECT_STREQ compares the characters, where
    // EXPECT_EQ would compare the addresses of two C strings.
    for (const auto& c : cases)
        EXPECT_STREQ(Common::getLanguagePostfix(c.language), c.expected) << c.language;
}

// ---- labels and atlases ----

// An asset root of the test's own with the two fonts (Debian fonts standing in) and every digit
// sheet, 15 cells in rows of five (cells for 0..12 and two spare).
class CommonAssetsTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, since the steps below already use the engine's shared
        // objects.
        DirectorFixture::SetUp();
        gfxtest::requireFont(gfxtest::kLatinFont);
        engine::FileUtils::shared().setAssetRoots({assets.path});
        // copy_file does not create missing folders, so this has to come before the copies.
        std::filesystem::create_directories(assets.path + "fonts");
        // Both names hold the same font, so a test can tell the two apart by the label's font name
        // but not by its look.
        std::filesystem::copy_file(gfxtest::kLatinFont, assets.path + "fonts/DreamOfMe.ttf");
        std::filesystem::copy_file(gfxtest::kLatinFont, assets.path + "fonts/Impact.ttf");
        const struct {
            const char* file;
            int width, height;
        } sheets[] = {{"digit-1.png", 40, 40},   {"digit-2.png", 40, 40}, {"digit-9.png", 90, 90},
                      {"digit-10.png", 90, 90},  {"digit-3.png", 50, 65}, {"digit-4.png", 27, 35},
                      {"digit-11.png", 148, 200}};
        // The sheet's size follows from its cell: "digit-11.png" has cells of 148 by 200 and
        // becomes 740 by 600 pixels.
        for (const auto& sheet : sheets)
            gfxtest::writeSolidPng(assets.path + sheet.file, 5 * sheet.width, 3 * sheet.height,
                                   {255, 255, 255, 255});
    }

    // Writes to the shared GameData, which the label helpers consult, so call it before creating
    // the label under test.
    void setSizeClass(int size) { GameData::sharedGameData()->currentSize = size; }

    // Cuts off the temporary folder, whose name the expected values cannot know.
    std::string sheetOf(const LabelAtlas* label) const {
        return std::filesystem::path(label->getTexture()->getPath()).filename().string();
    }

    // GoogleTest builds a new fixture object for each test, so one test may delete a sheet without
    // the next one missing it. As a member it also outlasts TearDown.
    TemporaryDirectory assets;
};

TEST_F(CommonAssetsTest, ClueLabelsFollowTheSizeClassAndTurnForColumns) {
    const Color3B black{0, 0, 0};
    // Small grids (class 0) use cells of 90 at half scale, the other classes cells of 40 at full
    // scale. Columns take a different sheet and are turned by 90 degrees.
    const struct {
        int sizeClass;
        bool isColumn;
        const char* sheet;
        int cell;
        float scale;
        float rotation;
    } cases[] = {
        {0, false, "digit-9.png", 90, 0.5f, 0}, {0, true, "digit-10.png", 90, 0.5f, 90},
        {1, false, "digit-1.png", 40, 1.0f, 0}, {1, true, "digit-2.png", 40, 1.0f, 90},
        {2, false, "digit-1.png", 40, 1.0f, 0}, {2, true, "digit-2.png", 40, 1.0f, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sizeClass) + (c.isColumn ? " column" : " row"));
        setSizeClass(c.sizeClass);
        LabelAtlas* label = Common::createDigitLabel("13", black, c.isColumn);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "13");
        EXPECT_EQ(sheetOf(label), c.sheet);
        EXPECT_EQ(label->getItemWidth(), c.cell);
        EXPECT_EQ(label->getItemHeight(), c.cell);
        EXPECT_EQ(label->getStartChar(), '0');
        EXPECT_EQ(label->getScale(), c.scale);
        EXPECT_EQ(label->getRotation(), c.rotation);
        EXPECT_EQ(label->getColor(), black);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
        // Glyphs stand 45 units tall on small grids and 40 on the others, across the line for
        // column clues.
        const engine::Rect box = label->getBoundingBox();
        // The quarter turn lays the glyph's height along the x axis, so a column's box shows it as
        // width: 90 times 0.5 is 45.
        const float across = c.isColumn ? box.size.width : box.size.height;
        // The tolerance leaves room for rounding in the rotation.
        EXPECT_NEAR(across, c.sizeClass == 0 ? 45.0f : 40.0f, 0.01f);
    }
}

TEST_F(CommonAssetsTest, NumberClueLabelsWriteTheNumberInWhiteByDefault) {
    setSizeClass(1);
    LabelAtlas* white = Common::createDigitLabel(12, false);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getString(), "12");
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(white->getColor(), (Color3B{255, 255, 255}));
    // Zero has to be written as "0", not left out as an empty text.
    LabelAtlas* red = Common::createDigitLabel(0, Color3B{255, 0, 0}, true);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getString(), "0");
    EXPECT_EQ(red->getColor(), (Color3B{255, 0, 0}));
}

TEST_F(CommonAssetsTest, LevelTimeAndCountDownLabelsUseTheirSheets) {
    // The labels are made while the table is built, so a missing sheet shows up as a null label in
    // the loop. 61.5 seconds round up to 62, hence "01:02". The colon needs no special case: it
    // follows "9" in ASCII, which makes it cell 10 of a sheet that starts at "0".
    const struct {
        LabelAtlas* label;
        const char* text;
        const char* sheet;
        int width, height;
        char start;
    } cases[] = {
        {Common::createLevelLabel(27), "27", "digit-3.png", 50, 65, '0'},
        {Common::createTimeLabel(61.5f), "01:02", "digit-4.png", 27, 35, '0'},
        {Common::createCountDownLabel(3), "3", "digit-11.png", 148, 200, '1'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->getString(), c.text);
        EXPECT_EQ(sheetOf(c.label), c.sheet);
        EXPECT_EQ(c.label->getItemWidth(), c.width);
        EXPECT_EQ(c.label->getItemHeight(), c.height);
        EXPECT_EQ(c.label->getStartChar(), c.start);
        EXPECT_EQ(c.label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
    // "3" is cell 2 of the count-down sheet, which starts at "1".
    EXPECT_EQ(cases[2].label->cellRect('3'), engine::Rect(296, 0, 148, 200));
}

TEST_F(CommonAssetsTest, DigitLabelsWithoutTheirSheetAreNone) {
    // Removed before any label in this test asks for it. The answer is null rather than an empty
    // label, so callers have to expect null.
    std::filesystem::remove(assets.path + "digit-3.png");
    EXPECT_EQ(Common::createLevelLabel(1), nullptr);
}

TEST_F(CommonAssetsTest, TrueTypeLabelsUseTheGameFonts) {
    // The last case passes a negative number instead of a text and expects its sign to be kept.
    const struct {
        LabelTTF* label;
        const char* text;
        const char* font;
        float size;
        Color3B fill;
    } cases[] = {
        {Common::createImpactLabel("Score", 36), "Score", "fonts/Impact.ttf", 36, {255, 255, 255}},
        {Common::createNormalLabel("Hello", 30, Color3B{17, 159, 202}),
         "Hello",
         "fonts/DreamOfMe.ttf",
         30,
         {17, 159, 202}},
        {Common::createNormalLabel("Hello", 24), "Hello", "fonts/DreamOfMe.ttf", 24, {255, 255, 255}},
        {Common::createNormalLabel(-42, 20), "-42", "fonts/DreamOfMe.ttf", 20, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->getString(), c.text);
        EXPECT_EQ(c.label->getFontName(), c.font);
        EXPECT_EQ(c.label->getFontSize(), c.size);
        EXPECT_EQ(c.label->getFontFillColor(), c.fill);
        // The font name is only what was asked for; the texture is the evidence that the file was
        // found and drawn.
        EXPECT_NE(c.label->getTexture(), nullptr) << "the font did not load";
    }
}

TEST_F(CommonAssetsTest, HintLabelsAreLargerAndHalvedOnSmallGrids) {
    const Color3B orange{234, 122, 48};
    const struct {
        // Size times scale gives the same heights as the clue digits: 90 times 0.5 is 45 on small
        // grids, and 40 times 1 is 40 on the others.
        int sizeClass;
        float fontSize;
        float scale;
    } cases[] = {{0, 90, 0.5f}, {1, 40, 1.0f}, {2, 40, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sizeClass);
        setSizeClass(c.sizeClass);
        LabelTTF* label = Common::createHintLabel("Tap", orange);
        EXPECT_EQ(label->getFontName(), "fonts/DreamOfMe.ttf");
        EXPECT_EQ(label->getFontSize(), c.fontSize);
        EXPECT_EQ(label->getScale(), c.scale);
        EXPECT_EQ(label->getFontFillColor(), orange);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
}

TEST_F(CommonAssetsTest, LoadInGameAddsTheSharedAtlasesAndTheLanguagesOwnWithABatchNodeEach) {
    atlastest::writeAtlas(assets.path, "ingame2", {"ball.png", "cross.png"});
    atlastest::writeAtlas(assets.path, "ui_en/ui_en", {"button_go.png"});
    atlastest::writeAtlas(assets.path, "ui_th/ui_th", {"button_go_th.png"});
    atlastest::writeAtlas(assets.path, "ui_id/ui_id", {"button_go_id.png"});
    atlastest::writeAtlas(assets.path, "gameplay", {"hole.png"});
    // Malay expects no sheet of its own and gets the English one. Thai and Indonesian add theirs
    // after the English one, which stays loaded for every language.
    const struct {
        int language;
        std::vector<std::string> sheets;  // the batch nodes' sheets, in order
    } cases[] = {
        {PLGameConfig::kEnglish, {"ingame2.png", "ui_en/ui_en.png", "gameplay.png"}},
        {PLGameConfig::kMalay, {"ingame2.png", "ui_en/ui_en.png", "gameplay.png"}},
        {PLGameConfig::kThai, {"ingame2.png", "ui_en/ui_en.png", "ui_th/ui_th.png", "gameplay.png"}},
        {PLGameConfig::kIndonesian, {"ingame2.png", "ui_en/ui_en.png", "ui_id/ui_id.png", "gameplay.png"}},
    };
    auto& frames = engine::SpriteFrameCache::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The frame cache is shared between the passes; without clearing it, the Thai frame would
        // still be found in the Indonesian pass.
        frames.removeSpriteFrames();
        GameData::sharedGameData()->setLanguage(c.language);
        engine::Node* node = engine::Node::create();

        Common::loadInGame(node);
        // The call with a name adds just that atlas: the expected list has "gameplay.png" once, at
        // the end, and no shared sheet twice.
        Common::loadInGame(node, "gameplay");

        for (const char* name : {"ball.png", "cross.png", "button_go.png", "hole.png"})
            EXPECT_NE(frames.getSpriteFrameByName(name), nullptr) << name;
        // Comparing two truth values checks both directions at once: the frame is there for Thai
        // and absent for the rest.
        EXPECT_EQ(frames.getSpriteFrameByName("button_go_th.png") != nullptr,
                  c.language == PLGameConfig::kThai)
            << "another language's sheet waits until that language is chosen";
        ASSERT_EQ(node->getChildrenCount(), c.sheets.size());
        for (size_t i = 0; i < c.sheets.size(); ++i) {
            // The cast gives null for any other kind of node, and the ASSERT below stops before
            // that is dereferenced.
            auto* batch = dynamic_cast<engine::SpriteBatchNode*>(node->getChildren()[i]);
            ASSERT_NE(batch, nullptr) << i;
            EXPECT_EQ(batch->getTexture()->getPath(), assets.path + c.sheets[i]);
            EXPECT_EQ(batch->getCapacity(), 29u);
            EXPECT_EQ(batch->getChildrenCount(), 0u);
        }
    }
    // The language sits in the shared GameData and would otherwise stay Indonesian after the last
    // pass.
    GameData::sharedGameData()->setLanguage(PLGameConfig::kEnglish);
}

TEST_F(CommonAssetsTest, MenuItemSpriteShowsTheAAndBFrames) {
    // "solo" gets no "-b" frame on purpose, to show that the pressed image is optional while the
    // "-a" frame is not.
    atlastest::writeAtlas(assets.path, "buttons", {"play-a.png", "play-b.png", "solo-a.png"});
    // The frames must be in the shared cache first, because the helper is given only a base name
    // and no atlas.
    ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("buttons.plist"));
    // Answers false for a missing image or another kind of node, so a wrong item fails the check
    // instead of crashing the test.
    auto shows = [](engine::Node* image, const char* frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        return sprite && sprite->getDisplayName() == frame;
    };

    engine::MenuItemSprite* play = Common::createMenuItemSprite("play");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(shows(play->getNormalImage(), "play-a.png"));
    EXPECT_TRUE(shows(play->getSelectedImage(), "play-b.png"));
    EXPECT_EQ(play->getDisabledImage(), nullptr);
    EXPECT_EQ(play->getContentSize(), Size(16, 16));

    engine::MenuItemSprite* solo = Common::createMenuItemSprite("solo");
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(solo->getSelectedImage(), nullptr);

    // Created just before the failing call, so the line searched for cannot come from the items
    // made above.
    LogCapture log;
    EXPECT_EQ(Common::createMenuItemSprite("quit"), nullptr);
    // Searches all captured lines instead of expecting a single one, so further log output does
    // not break the test.
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "p1 quit-a.png not found"), log.lines.end());
}

}  // namespace
