/*
 * Checks the input-script parser from both sides: text that has to become commands, and text that
 * has to be refused with an exact message. Small builders make the expected ScriptCommand, and
 * table-driven loops feed each text to ScriptParser::parse and compare the result's script or
 * error. A separate test pins down how line numbers survive comments, blank lines, carriage
 * returns and a byte-order mark. Nothing is shared between the tests, so cases can be added to a
 * table in any order.
 */
#include "engine/platform/headless/ScriptParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::ScriptCommand;
using engine::ScriptParser;
using Kind = ScriptCommand::Kind;

// Fields without an argument keep the defaults given here, so a case that expects "cancel" also
// expects a zero point, zero seconds and an empty path. The line is always passed in, because it
// is part of what the parser has to get right.
ScriptCommand command(Kind kind, int line, engine::Vec2 point = {}, double seconds = 0,
                      std::string path = "") {
    ScriptCommand c;
    c.kind = kind;
    c.line = line;
    c.point = point;
    c.seconds = seconds;
    c.path = std::move(path);
    return c;
}

// The line is fixed at 1 here and in the two builders below, so they suit one-line scripts only.
ScriptCommand keyCommand(engine::Key key, uint8_t modifiers) {
    ScriptCommand c = command(Kind::Key, 1);
    c.key.key = key;
    c.key.modifiers = modifiers;
    return c;
}

// Notches have a field of their own; seconds and point stay at zero, which the comparison with the
// parsed command relies on.
ScriptCommand wheelCommand(double notches) {
    ScriptCommand c = command(Kind::Wheel, 1);
    c.notches = notches;
    return c;
}

// Tags run from the outermost node to the innermost, in the order they are written:
// "100/1000/1013" becomes {100, 1000, 1013}.
ScriptCommand pressCommand(std::vector<int> tags) {
    ScriptCommand c = command(Kind::Press, 1);
    c.tags = std::move(tags);
    return c;
}

// The table also fixes the lexical rules. Tabs and runs of spaces separate words, outer blanks are
// dropped, and a file name keeps its inner blanks, so "shot out/a b.png  " names "out/a b.png". A
// comment goes together with the blank before it, and modifiers of a key are or-ed into one mask.
TEST(ScriptParser, ReadsEveryCommand) {
    const struct {
        const char* text;
        ScriptCommand expected;
    } cases[] = {
        {"wait 4.5", command(Kind::Wait, 1, {}, 4.5)},
        {"wait 0", command(Kind::Wait, 1, {}, 0)},
        {"wait 1e-3", command(Kind::Wait, 1, {}, 0.001)},
        {"tap 819 512", command(Kind::Tap, 1, {819, 512})},
        {"down -10 2.25", command(Kind::Down, 1, {-10, 2.25f})},
        {"move\t3   4", command(Kind::Move, 1, {3, 4})},
        {"up 5 6", command(Kind::Up, 1, {5, 6})},
        {"cancel", command(Kind::Cancel, 1)},
        {"back", command(Kind::Back, 1)},
        {"background", command(Kind::Background, 1)},
        {"foreground", command(Kind::Foreground, 1)},
        {"dump splash.json", command(Kind::Dump, 1, {}, 0, "splash.json")},
        {"shot out/a b.png  ", command(Kind::Shot, 1, {}, 0, "out/a b.png")},
        {"frameshot big.png", command(Kind::FrameShot, 1, {}, 0, "big.png")},
        {"log run.log # the lines so far", command(Kind::Log, 1, {}, 0, "run.log")},
        {"  quit  ", command(Kind::Quit, 1)},
        {"rtap 1 2", command(Kind::RightTap, 1, {1, 2})},
        {"rdown 3 4", command(Kind::RightDown, 1, {3, 4})},
        {"key left", keyCommand(engine::Key::Left, engine::kModifierNone)},
        {"key page_down", keyCommand(engine::Key::PageDown, engine::kModifierNone)},
        {"key ctrl+shift+z",
         keyCommand(engine::KeyEvent::letter('z'), engine::kModifierControl | engine::kModifierShift)},
        {"key meta+alt+enter", keyCommand(engine::Key::Enter, engine::kModifierMeta | engine::kModifierAlt)},
        {"wheel -2.5", wheelCommand(-2.5)},
        {"press 100/1000/1013", pressCommand({100, 1000, 1013})},
        {"press 7", pressCommand({7})},
    };
    // The trace adds the script text to a failure, since all cases fail on the same lines. An
    // ASSERT that fails in the loop ends the whole test, leaving the later cases unrun.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptParser::Result result = ScriptParser::parse(c.text);
        ASSERT_TRUE(result.ok()) << result.error();
        // Has to be fatal: the next line indexes the first command.
        ASSERT_EQ(result.script.size(), 1u);
        EXPECT_EQ(result.script[0], c.expected);
    }
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    ScriptParser::Result result = ScriptParser::parse(
        "# splash, then the menu\r\n"
        "\r\n"
        "wait 4.5 # logos\r\n"
        "   \t\r\n"
        "#tap 1 1\n"
        "tap 10 20#no space needed\n"
        "quit");
    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_EQ(result.script.size(), 3u);
    EXPECT_EQ(result.script[0], command(Kind::Wait, 3, {}, 4.5));
    EXPECT_EQ(result.script[1], command(Kind::Tap, 6, {10, 20}));
    EXPECT_EQ(result.script[2], command(Kind::Quit, 7));
    // An empty script is valid, not an error.
    EXPECT_TRUE(ScriptParser::parse("").ok());
    // An editor's UTF-8 byte-order mark in front of the first line.
    result = ScriptParser::parse("\xEF\xBB\xBFwait 4.5\n");
    ASSERT_TRUE(result.ok()) << result.error();
    // Comparing whole scripts checks the count along with the command. The mark must neither stick
    // to the word "wait" nor shift the line number.
    EXPECT_EQ(result.script, (engine::Script{command(Kind::Wait, 1, {}, 4.5)}));
}

TEST(ScriptParser, NamesTheFirstMalformedLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump 1 2", "script:1: unknown command \"jump\""},
        {"Wait 1", "script:1: unknown command \"Wait\""},
        {"wait 1\n\nwait", "script:3: \"wait\" needs one number of seconds"},
        {"wait 1 2", "script:1: \"wait\" needs one number of seconds"},
        {"wait soon", "script:1: \"soon\" is not a number"},
        {"wait -0.5", "script:1: \"wait\" needs a time of 0 or more, not -0.5"},
        {"wait nan", "script:1: \"nan\" is not a number"},
        {"wait inf", "script:1: \"inf\" is not a number"},
        {"wait 1s", "script:1: \"1s\" is not a number"},
        {"tap 1", "script:1: \"tap\" needs two numbers, X and Y"},
        {"down 1 2 3", "script:1: \"down\" needs two numbers, X and Y"},
        {"move 1,2", "script:1: \"move\" needs two numbers, X and Y"},
        {"up 1 y", "script:1: \"y\" is not a number"},
        {"tap 1e39 0", "script:1: \"1e39\" is not a number"},
        {"cancel now", "script:1: \"cancel\" takes no arguments"},
        {"quit 0", "script:1: \"quit\" takes no arguments"},
        {"dump", "script:1: \"dump\" needs a file name"},
        {"shot   # comment only", "script:1: \"shot\" needs a file name"},
        {"wait 1\r\nlog\r\ntap x", "script:2: \"log\" needs a file name"},
        // Game time is bounded, per wait and in all, so no script runs for ever.
        {"key", "script:1: \"key\" needs one key name, e.g. left or ctrl+z"},
        {"key ctrl+", "script:1: unknown key \"ctrl+\""},
        {"key hyper+z", "script:1: unknown key \"hyper+z\""},
        {"key Z", "script:1: unknown key \"Z\""},
        {"key a b", "script:1: \"key\" needs one key name, e.g. left or ctrl+z"},
        {"wheel", "script:1: \"wheel\" needs one number of notches"},
        {"wheel 1e6", "script:1: \"wheel\" turns at most 1000 notches at once"},
        {"rtap 1", "script:1: \"rtap\" needs two numbers, X and Y"},
        {"press", "script:1: \"press\" needs a path of tags from the scene down, e.g. 100/1000/1014"},
        {"press 100//1014",
         "script:1: \"press\" needs a path of tags from the scene down, e.g. 100/1000/1014"},
        {"press 100/", "script:1: \"press\" needs a path of tags from the scene down, e.g. 100/1000/1014"},
        {"press 100/x", "script:1: \"press\" needs a path of tags from the scene down, e.g. 100/1000/1014"},
        {"wait 1e9", "script:1: the script waits more than a day (86400 s) in all"},
        {"wait 86400\nwait 0.01", "script:2: the script waits more than a day (86400 s) in all"},
        // Words quoted back are cut short, and bytes a terminal would act on are escaped.
        {"\x1b[2J\x07\xff 1", "script:1: unknown command \"\\x1B[2J\\x07\\xFF\""},
        {"tap 1 99999999999999999999999999999999999999999999999999999999999999999999999",
         "script:1: \"999999999999999999999999999999999999999999999999999999999999...\" is not a number"},
        // A byte-order mark is only allowed in front of the first line.
        {"wait 1\n\xEF\xBB\xBFwait 1", "script:2: unknown command \"\\xEF\\xBB\\xBFwait\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptParser::Result result = ScriptParser::parse(c.text);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.error);
        // This matters for cases such as "wait 1" followed by a bad line: the valid command
        // already read has to be thrown away too.
        EXPECT_TRUE(result.script.empty()) << "nothing of a malformed script may run";
    }
}

}  // namespace
