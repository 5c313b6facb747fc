/*
 * Opens a Latin and a Thai font from memory and checks measuring, rendering and glyph lookup
 * against each other. The loader is started anew for each test and opens fonts from bytes at a
 * given pixel size. Rendering fills a buffer with one coverage byte per pixel, row by row, and
 * reports its width; most tests read that buffer directly.
 */
#include "engine/gfx/freetype/FreeTypeFontLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tests/engine/gfx/GfxFixtures.h"

namespace engine {
namespace {

using gfxtest::kLatinFont;
using gfxtest::kThaiFont;

std::vector<unsigned char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FreeTypeFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfxtest::requireFont(kLatinFont);
        gfxtest::requireFont(kThaiFont);
        std::string error;
        loader = FreeTypeFontLoader::start(error);
        ASSERT_NE(loader, nullptr) << error;
    }

    // A failure is reported here with its reason but null is still returned, so callers check the
    // pointer before using it.
    std::unique_ptr<TrueTypeFont> open(const std::string& path, int pixelSize = 30) {
        std::string error;
        std::unique_ptr<TrueTypeFont> font = loader->open(bytesOf(path), pixelSize, error);
        EXPECT_NE(font, nullptr) << path << ": " << error;
        return font;
    }

    std::unique_ptr<FreeTypeFontLoader> loader;
};

TEST_F(FreeTypeFontTest, ALineRendersAsWideAsItMeasuresAndOneLineHigh) {
    struct Case {
        const std::string& font;
        std::string text;
    };
    for (const Case& c : {Case{kLatinFont, "Pegloom 123"}, Case{kLatinFont, "Papan peringkat"},
                          Case{kThaiFont, "ฉันชอบกินข้าว"}}) {
        auto font = open(c.font);
        ASSERT_NE(font, nullptr);
        // The distance between lines may be up to 2 pixels less than the height of a rendered
        // line.
        EXPECT_GE(font->lineSkip(), font->height() - 2) << c.text;
        std::vector<uint8_t> coverage;
        int width = 0;
        ASSERT_TRUE(font->render(c.text, coverage, width)) << c.text;
        EXPECT_EQ(width, font->measure(c.text)) << c.text;
        ASSERT_EQ(coverage.size(), static_cast<size_t>(width) * font->height()) << c.text;
        // Coverage goes up to 255, so a peak above 200 shows solid strokes and not just faint
        // edges.
        EXPECT_GT(*std::max_element(coverage.begin(), coverage.end()), 200) << c.text;
    }
}

TEST_F(FreeTypeFontTest, AGlyphHangingLeftOfItsPenMovesTheLineRightInsteadOfBeingCut) {
    auto font = open(kLatinFont);
    ASSERT_NE(font, nullptr);
    std::vector<uint8_t> coverage;
    int width = 0;
    ASSERT_TRUE(font->render("jump", coverage, width));
    bool inkInFirstColumn = false;
    // Index y * width is the leftmost pixel of row y. Ink there means that the hook was kept and
    // the line starts right at it.
    for (int y = 0; y < font->height(); ++y) inkInFirstColumn |= coverage[static_cast<size_t>(y) * width] > 0;
    EXPECT_TRUE(inkInFirstColumn) << "the j's hook starts the line";
}

TEST_F(FreeTypeFontTest, SpacesHaveAWidthAndNoInkAndEmptyTextNothing) {
    auto font = open(kLatinFont);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->measure("  "), font->measure(" "));
    std::vector<uint8_t> coverage;
    int width = 0;
    ASSERT_TRUE(font->render(" ", coverage, width));
    EXPECT_EQ(width, font->measure(" "));
    // The buffer still has the width of the space; only its pixels are all clear.
    EXPECT_TRUE(std::all_of(coverage.begin(), coverage.end(), [](uint8_t c) { return c == 0; }));
    EXPECT_EQ(font->measure(""), 0);
    // Empty text measures 0 and render refuses it, so a caller has to treat false as nothing to
    // draw.
    EXPECT_FALSE(font->render("", coverage, width));
}

TEST_F(FreeTypeFontTest, AThaiMarkStacksOnItsConsonantWithoutErasingIt) {
    auto font = open(kThaiFont);
    ASSERT_NE(font, nullptr);
    std::vector<uint8_t> consonant, marked;
    int consonantWidth = 0, markedWidth = 0;
    ASSERT_TRUE(font->render("ก", consonant, consonantWidth));
    ASSERT_TRUE(font->render("กี่", marked, markedWidth));
    // Both buffers are one line high, so with equal widths the same index is the same pixel in
    // each, which the loop below relies on.
    ASSERT_EQ(markedWidth, consonantWidth) << "the marks take no width of their own";
    // Adding marks may raise a pixel's coverage but must not lower it, as copying a mark's whole
    // box over the letter would.
    for (size_t i = 0; i < consonant.size(); ++i)
        ASSERT_GE(marked[i], consonant[i])
            << "pixel " << i << ": a mark's clear pixels overwrote the consonant";
    EXPECT_NE(marked, consonant) << "the marks are drawn";
}

TEST_F(FreeTypeFontTest, GlyphsAreKnownPerFont) {
    auto latin = open(kLatinFont);
    auto thai = open(kThaiFont);
    ASSERT_TRUE(latin && thai);
    EXPECT_TRUE(latin->hasGlyph('A'));
    // 0x0E01 is the Thai letter ก used in the test above.
    EXPECT_FALSE(latin->hasGlyph(0x0E01));
    EXPECT_TRUE(thai->hasGlyph(0x0E01));
    EXPECT_FALSE(thai->hasGlyph(0x10FFFD));
}

TEST_F(FreeTypeFontTest, BytesThatAreNoFontAreRefusedWithAReason) {
    // Covers both no data at all and data in no font format; each must give null together with a
    // message.
    for (const std::vector<unsigned char>& bytes :
         {std::vector<unsigned char>{},
          std::vector<unsigned char>{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}}) {
        std::string error;
        EXPECT_EQ(loader->open(bytes, 30, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace engine
