// The names a new player may register under, case by case.
#include "services/DisplayName.h"

#include <gtest/gtest.h>

namespace {

// Feeds UTF-8 text to isDisplayName() and compares the verdict. A mismatch is recorded under the
// case's name and the rest still run.
TEST(DisplayName, AcceptsLettersDigitsSpacesAndHyphensOfAnyScript) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // Spelled as UTF-8 bytes, so the test does not depend on the encoding the compiler assumes for
    // the source.
    const std::string thaiName = "\xE0\xB8\xAA\xE0\xB8\xA1\xE0\xB8\x8A\xE0\xB8\xB2\xE0\xB8\xA2";  // สมชาย
    // น้ำ: NO NU, MAI THO (a tone mark above), SARA AM; ปิ่น: a vowel and a tone mark stacked on PO PLA.
    const std::string thaiMarks =
        "\xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3 \xE0\xB8\x9B\xE0\xB8\xB4\xE0\xB9\x88\xE0\xB8\x99";
    // Refused below at the start and after a space, where it has no letter to sit on. The same
    // mark passes inside thaiMarks, where it follows a vowel mark on a letter.
    const std::string maiEk = "\xE0\xB9\x88";  // a tone mark alone
    // The limit lies between 99 and 100 characters. When adding a case, mind that a hex escape
    // swallows the hex digits after it: a letter from a to f directly behind one would become part
    // of it, so split the literal there.
    const std::vector<Case> cases = {
        {"ASCII letters, digits and a space", "Ann Lee 2", true},
        {"a hyphen", "Ann-Lee", true},
        {"Latin with an accent", "Zo\xC3\xAB", true},
        {"an accent as a combining mark", "Zoe\xCC\x88", true},
        {"Thai", thaiName, true},
        {"Thai vowels and tone marks above and below", thaiMarks, true},
        {"Thai digits", "\xE0\xB9\x91\xE0\xB9\x92", true},
        {"Indonesian and Malay", "Siti Nurhaliza", true},
        {"99 characters", std::string(99, 'a'), true},
        {"99 Thai characters",
         [] {
             std::string s;
             // Three bytes a character give 297 bytes in all, so this case passes only if the
             // limit counts characters and not bytes.
             for (int i = 0; i < 99; ++i) s += "\xE0\xB8\x81";
             return s;
         }(),
         true},
        {"empty", "", false},
        {"spaces only", "   ", false},
        {"a hyphen only", "-", false},
        {"100 characters", std::string(100, 'a'), false},
        {"a tone mark first", maiEk + "\xE0\xB8\x81", false},
        {"a mark after a space", "a " + maiEk, false},
        {"punctuation", "Ann!", false},
        {"an underscore", "Ann_Lee", false},
        {"a tab", "Ann\tLee", false},
        {"a no-break space", "Ann\xC2\xA0Lee", false},
        {"an emoji", "Ann \xF0\x9F\x98\x80", false},
        {"a Thai punctuation mark (fongman)", "\xE0\xB8\x81\xE0\xB9\x8F", false},
        {"a zero-width joiner", "An\xE2\x80\x8Dn", false},
        {"a right-to-left override", "\xE2\x80\xAEnnA", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(services::isDisplayName(c.text), c.accepted) << c.name;
    }
}

}  // namespace
