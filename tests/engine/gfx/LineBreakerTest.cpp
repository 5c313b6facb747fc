#include "engine/gfx/LineBreaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Ten pixels per character (code point), so expected lines can be worked out by hand.
int tenPerCharacter(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count * 10;
}

TEST(LineBreakerTest, LatinWrapsAtSpacesAndDropsThem) {
    struct Case {
        const char* text;
        int width;
        Lines lines;
    } cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 70, {"one two", "three"}},
        {"one two three", 69, {"one", "two", "three"}},
        {"one   two", 30, {"one", "two"}},
        {"one two ", 1000, {"one two"}},
        {"a\nb c\n\nd", 1000, {"a", "b c", "", "d"}},
        {"abcdefgh ij", 30, {"abc", "def", "gh", "ij"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" at ") + std::to_string(c.width));
        EXPECT_EQ(LineBreaker::wrap(c.text, c.width, tenPerCharacter), c.lines);
    }
}

TEST(LineBreakerTest, ThaiBreaksBetweenDictionaryWords) {
    // ฉัน|ชอบ|กิน|ข้าว|ผัด ("I like eating fried rice"), written without spaces as Thai is.
    const std::string sentence = "ฉันชอบกินข้าวผัด";
    const std::vector<size_t> expected = {9, 18, 27, 39};
    EXPECT_EQ(LineBreaker::breakOpportunities(sentence), expected);
}

TEST(LineBreakerTest, ThaiSentenceWrapsAtAWordBoundaryNeverInsideAWord) {
    const std::string sentence = "ฉันชอบกินข้าวผัด";
    // Each word is 3 or 4 code points; 75 px holds two words but not three.
    const Lines lines = LineBreaker::wrap(sentence, 75, tenPerCharacter);
    EXPECT_EQ(lines, (Lines{"ฉันชอบ", "กินข้าว", "ผัด"}));
}

TEST(LineBreakerTest, MixedThaiAndLatinBreakAtBoth) {
    const Lines lines = LineBreaker::wrap("Score ภาษาไทย", 60, tenPerCharacter);
    EXPECT_EQ(lines, (Lines{"Score", "ภาษา", "ไทย"}));
}

TEST(LineBreakerTest, OverlongThaiWordSplitsOnlyBetweenWholeCharacters) {
    // ข้าว: the tone mark ้ belongs to ข and must stay with it; 20 px would otherwise split them.
    const Lines lines = LineBreaker::wrap("ข้าว", 20, tenPerCharacter);
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("\xE0\xB9\x89", 0), 0u) << "a line starts with the tone mark";
    }
    std::string joined;
    for (const std::string& line : lines) joined += line;
    EXPECT_EQ(joined, "ข้าว");
    EXPECT_GT(lines.size(), 1u);
}

TEST(LineBreakerTest, MalformedUtf8NeitherLoopsNorLosesBytes) {
    const std::string text = "ab\xFF\xE0 cd";
    std::string joined;
    for (const std::string& line : LineBreaker::wrap(text, 20, tenPerCharacter)) joined += line;
    EXPECT_EQ(joined,
              "ab\xFF\xE0"
              "cd");
}

}  // namespace
}  // namespace engine
