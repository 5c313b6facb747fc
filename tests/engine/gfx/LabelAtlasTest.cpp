/*
 * Checks how a label cuts a sheet of equal cells and lays its text out from them. A character's
 * distance from the start character is its cell index, counted along the rows; setString() turns
 * the text into one quad for each character that has a cell and sets the content size from the
 * number of characters. Each test writes its own sheet and starts with an empty texture cache.
 */
#include "engine/gfx/LabelAtlas.h"

#include <gtest/gtest.h>

#include "engine/gfx/TextureCache.h"
#include "tests/engine/FieldRecorder.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

class LabelAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextureCache::shared().removeAllTextures();
        // Five 10 x 20 cells per row, three rows: 15 cells, like a digit sheet for 0..12 and two spare.
        gfxtest::writeSolidPng(sheet, 50, 60, {255, 255, 255, 255});
    }

    TemporaryDirectory dir;
    // Built from dir.path, so it must stay declared after dir.
    const std::string sheet = dir.path + "digits.png";
};

TEST_F(LabelAtlasTest, CharactersShowCellsCountedRowByRowFromTheStartCharacter) {
    LabelAtlas* label = LabelAtlas::create("0", sheet, 10, 20, '0');
    ASSERT_NE(label, nullptr);
    struct Case {
        char c;
        Rect cell;
    } cases[] = {
        {'0', Rect(0, 0, 10, 20)},   {'4', Rect(40, 0, 10, 20)}, {'5', Rect(0, 20, 10, 20)},
        {'9', Rect(40, 20, 10, 20)}, {':', Rect(0, 40, 10, 20)}, {'<', Rect(20, 40, 10, 20)},
    };
    // With five cells per row, '9' is index 9: column 4, row 1, hence (40, 20). ':' follows '9' in
    // ASCII and so opens the third row.
    for (const Case& c : cases) EXPECT_EQ(label->cellRect(c.c), c.cell) << c.c;
}

TEST_F(LabelAtlasTest, StartCharacterShowsCellZero) {
    LabelAtlas* countDown = LabelAtlas::create("3", sheet, 10, 20, '1');
    EXPECT_EQ(countDown->cellRect('1'), Rect(0, 0, 10, 20));
    EXPECT_EQ(countDown->cellRect('3'), Rect(20, 0, 10, 20));
    EXPECT_EQ(countDown->cellRect('0').size, Size(0, 0)) << "before the start character";
}

TEST_F(LabelAtlasTest, TextSetsQuadsAndContentSize) {
    LabelAtlas* label = LabelAtlas::create("12", sheet, 10, 20, '0');
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setString("0?:");
    EXPECT_EQ(label->getString(), "0?:");
    // Three characters of 10 give 30, although only two of them are drawn.
    EXPECT_EQ(label->getContentSize(), Size(30, 20));
    // '?' is cell 15, one past the sheet: it keeps its place but shows nothing.
    ASSERT_EQ(label->getQuads().size(), 2u);
    EXPECT_EQ(label->getQuads()[0].destination, Rect(0, 0, 10, 20));
    EXPECT_EQ(label->getQuads()[1].destination, Rect(20, 0, 10, 20));
    EXPECT_EQ(label->getQuads()[1].source, Rect(0, 40, 10, 20));
    label->setString("");
    // Empty text keeps the height of one cell.
    EXPECT_EQ(label->getContentSize(), Size(0, 20));
    EXPECT_TRUE(label->getQuads().empty());

    enginetest::FieldRecorder out;
    LabelAtlas::create("07:30", sheet, 10, 20, '0')->describe(out);
    EXPECT_EQ(out.fields["text"], "07:30");
}

TEST_F(LabelAtlasTest, MissingSheetOrEmptyCellGivesNoLabel) {
    LogCapture log;
    EXPECT_EQ(LabelAtlas::create("1", dir.path + "absent.png", 10, 20, '0'), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    // A cell without width could not divide the sheet into columns, so create() refuses it.
    EXPECT_EQ(LabelAtlas::create("1", sheet, 0, 20, '0'), nullptr);
}

}  // namespace
}  // namespace engine
