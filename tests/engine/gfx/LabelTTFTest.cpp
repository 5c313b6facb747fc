/*
 * Checks the measuring, wrapping, alignment and colouring of text drawn from a font file. Most
 * expectations compare one label with another, or look at the texels that carry ink, because exact
 * glyph sizes depend on the font. Changing the text or the font of a label lays it out again, and
 * the tests read the lines, content size and texture straight afterwards. The texture is null when
 * there is nothing to draw.
 */
#include "engine/gfx/LabelTTF.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/FieldRecorder.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using gfxtest::kLatinFont;
using gfxtest::kThaiFont;

// The bounds of the texels with any coverage: x from the left, y from the top.
struct InkBounds {
    // -1 means no ink was found. Right and bottom are the last texels with ink, not one past them.
    int left = -1, top = -1, right = -1, bottom = -1;
};

// Rows are visited from the top, so the first row with ink fixes the top and the latest one is the
// bottom so far; left and right need comparing, since any row may reach further.
InkBounds inkOf(const Texture2D& texture) {
    InkBounds ink;
    for (int y = 0; y < texture.getPixelsHigh(); ++y) {
        for (int x = 0; x < texture.getPixelsWide(); ++x) {
            if (texture.pixelAt(x, y).a == 0) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (ink.top < 0) ink.top = y;
            ink.right = std::max(ink.right, x);
            ink.bottom = y;
        }
    }
    return ink;
}

// The natural width on one line, with no box. It reads the label without a null check, so create()
// must succeed.
float widthOf(const std::string& text, const std::string& font, float size = 30) {
    return LabelTTF::create(text, font, size)->getContentSize().width;
}

class LabelTTFTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfxtest::requireFont(kLatinFont);
        gfxtest::requireFont(kThaiFont);
    }
};

TEST_F(LabelTTFTest, SingleLineMeasuresItsTextAtTheFontSize) {
    LabelTTF* label = LabelTTF::create("Hello", kLatinFont, 30);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, widthOf("Hell", kLatinFont));
    EXPECT_LT(size.width, widthOf("Hello Hello", kLatinFont));
    EXPECT_GE(size.height, 30);
    EXPECT_LE(size.height, 45);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_NE(label->getTexture(), nullptr);
    // Text widths can be fractional while a texture has whole texels, so its sides are rounded up.
    EXPECT_EQ(label->getTexture()->getPixelsWide(), static_cast<int>(std::ceil(size.width)));
    EXPECT_EQ(label->getTexture()->getPixelsHigh(), static_cast<int>(std::ceil(size.height)));
    // Twice the font size should give about twice the height; 1.8 leaves room for rounding.
    EXPECT_GT(LabelTTF::create("Hello", kLatinFont, 60)->getContentSize().height, size.height * 1.8f);
}

TEST_F(LabelTTFTest, LinesStackAndTheBlockIsAsWideAsTheWidestLine) {
    const float one = LabelTTF::create("short", kLatinFont, 30)->getContentSize().height;
    LabelTTF* two = LabelTTF::create("short\nmuch longer line", kLatinFont, 30);
    EXPECT_EQ(two->getLines(), (std::vector<std::string>{"short", "much longer line"}));
    EXPECT_EQ(two->getContentSize().width, widthOf("much longer line", kLatinFont));
    EXPECT_GT(two->getContentSize().height, one * 1.8f);
}

TEST_F(LabelTTFTest, FixedWidthWrapsAtWordsAndKeepsTheBox) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    LabelTTF* label = LabelTTF::create(text, kLatinFont, 30, Size(200, 0), TextHAlignment::Left);
    ASSERT_GT(label->getLines().size(), 2u);
    std::string joined;
    for (const std::string& line : label->getLines()) {
        EXPECT_LE(widthOf(line, kLatinFont), 200) << line;
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // The space at a break is dropped from both lines, so one space between lines restores the
        // text and proves that no word was lost or repeated.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(label->getContentSize().width, 200);

    LabelTTF* boxed = LabelTTF::create(text, kLatinFont, 30, Size(200, 90), TextHAlignment::Left);
    EXPECT_EQ(boxed->getContentSize(), Size(200, 90)) << "a fixed height cuts the text";
}

TEST_F(LabelTTFTest, AlignmentPlacesTheTextInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        bool nearLeft, nearRight, nearTop, nearBottom;
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, true, false, true, false},
        {TextHAlignment::Right, TextVAlignment::Bottom, false, true, false, true},
        {TextHAlignment::Center, TextVAlignment::Center, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        LabelTTF* label = LabelTTF::create("Hi", kLatinFont, 30, Size(300, 200), c.h, c.v);
        ASSERT_NE(label->getTexture(), nullptr);
        const InkBounds ink = inkOf(*label->getTexture());
        ASSERT_GE(ink.left, 0);
        // The box is 300 x 200 and "near" means within about 20 texels of an edge. Centred ink
        // must be near none of them.
        EXPECT_EQ(ink.left < 20, c.nearLeft) << ink.left;
        EXPECT_EQ(ink.right > 280, c.nearRight) << ink.right;
        EXPECT_EQ(ink.top < 20, c.nearTop) << ink.top;
        EXPECT_EQ(ink.bottom > 180, c.nearBottom) << ink.bottom;
        if (c.h == TextHAlignment::Center) {
            // 299 is the last column, so 299 - right is the empty margin on the right, to be
            // compared with the one on the left.
            EXPECT_NEAR(ink.left, 299 - ink.right, 6);
        }
        if (c.v == TextVAlignment::Center) {
            // The tolerance is wider than across, because a line also has room for descenders,
            // which "Hi" does not use.
            EXPECT_NEAR(ink.top, 199 - ink.bottom, 20);
        }
    }
}

TEST_F(LabelTTFTest, GlyphsCarryTheFillColourWithCoverageAsAlpha) {
    LabelTTF* label = LabelTTF::create("Hi", kLatinFont, 30);
    label->setFontFillColor({246, 244, 13});
    const Texture2D& texture = *label->getTexture();
    int opaque = 0;
    for (int y = 0; y < texture.getPixelsHigh(); ++y) {
        for (int x = 0; x < texture.getPixelsWide(); ++x) {
            const Color4B texel = texture.pixelAt(x, y);
            if (texel.a == 0) continue;
            // Holds at partly covered edges too: the colour is not multiplied by the alpha.
            EXPECT_EQ(texel.r, 246);
            EXPECT_EQ(texel.b, 13);
            opaque += texel.a == 255;
        }
    }
    EXPECT_GT(opaque, 0);
}

TEST_F(LabelTTFTest, ThaiSentenceWrapsBetweenWords) {
    // ฉัน|ชอบ|กิน|ข้าว|ผัด: a box just wider than the first three words.
    const float threeWords = widthOf("ฉันชอบกิน", kThaiFont);
    // Makes sure the fourth word really adds width, or the box could not force a break before it.
    // The extra unit in the box allows for rounding.
    ASSERT_LT(threeWords, widthOf("ฉันชอบกินข้าว", kThaiFont));
    LabelTTF* label =
        LabelTTF::create("ฉันชอบกินข้าวผัด", kThaiFont, 30, Size(threeWords + 1, 0), TextHAlignment::Left);
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"ฉันชอบกิน", "ข้าวผัด"}));
}

TEST_F(LabelTTFTest, ThaiMarksAreShapedOntoTheirConsonant) {
    // Vowel and tone marks above a consonant take no room of their own.
    EXPECT_EQ(widthOf("กี่", kThaiFont), widthOf("ก", kThaiFont));
}

TEST_F(LabelTTFTest, FontThatDoesNotLoadLeavesAnEmptyLabelAndOneLogLine) {
    LogCapture log;
    LabelTTF* label = LabelTTF::create("Hello", "/nonexistent/font.ttf", 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_TRUE(label->getLines().empty());
    label->setString("Hello again");
    // Still one line after the second attempt: a new text does not report the same failing font
    // again. The text itself is kept, so a working font can draw it later.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(label->getString(), "Hello again");
    label->setFontName(kLatinFont);
    EXPECT_NE(label->getTexture(), nullptr) << "a font that loads brings the text back";
}

TEST_F(LabelTTFTest, EmptyTextHasNoTextureAndDescribeReportsTheText) {
    LabelTTF* label = LabelTTF::create("", kLatinFont, 30);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    label->setString("Score");
    enginetest::FieldRecorder out;
    label->describe(out);
    EXPECT_EQ(out.fields["text"], "Score");
}

}  // namespace
}  // namespace engine
