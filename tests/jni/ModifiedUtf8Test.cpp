/*
 * Checks the two converters between standard UTF-8 and the modified form that JNI strings use.
 * Pairs that must map to each other are run in both directions; malformed input is then given to
 * both converters, each with its own expected result.
 */
#include "engine/platform/android/ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ModifiedUtf8, ConvertsBothWaysAndReplacesWhatIsMalformed) {
    struct Case {
        std::string utf8;
        std::string modified;
    };
    const Case cases[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {"\u0e20\u0e32\u0e1e", "\u0e20\u0e32\u0e1e"},  // three-byte characters are the same
        {"\U0001F9E9", "\xED\xA0\xBE\xED\xB7\xA9"},    // above U+FFFF: a surrogate pair
        {std::string("a\0b", 3), std::string("a\xC0\x80"
                                             "b",
                                             4)},  // U+0000 as two bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(engine::toModifiedUtf8(c.utf8), c.modified);
        EXPECT_EQ(engine::fromModifiedUtf8(c.modified), c.utf8);
    }

    // U+FFFD in UTF-8. The count matters: toModifiedUtf8 yields one for each rejected byte, so E0
    // B8 gives two, while fromModifiedUtf8 reads ED A0 80 as one encoded surrogate and gives one.
    const std::string replacement = "\xEF\xBF\xBD";
    struct Malformed {
        std::string input;
        std::string toModified;
        std::string fromModified;
    };
    // The last input is valid UTF-8, but modified UTF-8 has no four-byte form, so only
    // fromModifiedUtf8 rejects it, byte by byte.
    const Malformed malformed[] = {
        {"\xFF", replacement, replacement},
        {"a\xE0\xB8", "a" + replacement + replacement, "a" + replacement + replacement},  // cut short
        {"\xC0\xAF", replacement + replacement, replacement + replacement},               // overlong
        {"\xED\xA0\x80", replacement + replacement + replacement, replacement},           // a lone surrogate
        {"\xF0\x9F\xA7\xA9", "\xED\xA0\xBE\xED\xB7\xA9",
         replacement + replacement + replacement + replacement},
    };
    for (const Malformed& m : malformed) {
        SCOPED_TRACE(m.input);
        EXPECT_EQ(engine::toModifiedUtf8(m.input), m.toModified);
        EXPECT_EQ(engine::fromModifiedUtf8(m.input), m.fromModified);
    }
}

}  // namespace
