/*
 * Checks how CommandLine turns program arguments into options, and how it picks the default asset
 * folder. The parse helper adds the program name, and the tests then compare either the filled-in
 * fields or the exact text of the refusal. Accepted values are tried up to their limits and
 * refused ones just past them, so a changed range or message has to be changed here as well.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/TemporaryDirectory.h"

namespace {

// Parses `args` (without the program name).
bool parse(std::vector<const char*> args, CommandLine& out, std::string& error) {
    // The parser gets a C-style argv whose first entry is the program, so without this the first
    // option would stand in its place.
    args.insert(args.begin(), "pegloom");
    return CommandLine::parse(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(CommandLine, DefaultsAreAWindowRunOfTheCheckoutsAssets) {
    CommandLine options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error)) << error;
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.help);
    // The two literals are joined by the compiler, so PEGLOOM_SOURCE_DIR has to be defined as a
    // string literal.
    EXPECT_EQ(options.assets, PEGLOOM_SOURCE_DIR "/assets");
    EXPECT_EQ(options.data, "");
    EXPECT_EQ(options.script, "");
    EXPECT_FLOAT_EQ(options.dt, 1.0f / 60);
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 800);
    EXPECT_FALSE(options.sizeGiven);
    EXPECT_EQ(options.seconds, 10);
    EXPECT_FALSE(options.puzzle);
    EXPECT_EQ(options.renderer, CommandLine::Renderer::Gl);
}

TEST(CommandLine, ReadsEveryOptionWithItsValueNextOrAfterEquals) {
    CommandLine options;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--assets", "/a", "--data=/d", "--script", "-", "--dt", "0.1",
                       "--size=2048x1536", "--seconds", "2.5", "--puzzle", "3,12,2", "--promotion", "--help",
                       "--renderer", "software", "--trace-assets", "/t"},
                      options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.promotion);
    EXPECT_EQ(options.renderer, CommandLine::Renderer::Software);
    EXPECT_EQ(options.assets, "/a");
    EXPECT_EQ(options.data, "/d");
    EXPECT_EQ(options.traceAssets, "/t");
    // A lone "-" is taken as the value of --script, not as the start of another option.
    EXPECT_EQ(options.script, "-");
    EXPECT_FLOAT_EQ(options.dt, 0.1f);
    EXPECT_EQ(options.width, 2048);
    EXPECT_EQ(options.height, 1536);
    EXPECT_TRUE(options.sizeGiven);
    // 2.5 is exact in binary, so plain equality works; 0.1 above is not, which is why dt is
    // compared with a float tolerance.
    EXPECT_EQ(options.seconds, 2.5);
    // An ASSERT, because the checks below dereference the puzzle.
    ASSERT_TRUE(options.puzzle);
    EXPECT_EQ(options.puzzle->pack, 3);
    EXPECT_EQ(options.puzzle->chapter, 12);
    EXPECT_EQ(options.puzzle->piece, 2);

    // The extremes: the narrowest and widest frame shapes, the shortest and longest steps and runs.
    ASSERT_TRUE(parse({"--dt", "1", "--size", "16x16384", "--seconds", "0"}, options, error)) << error;
    // `options` still comes from the parse above, so only values given again in the new call are
    // checked. This size lies exactly on the height limit: 16 times 1024 is 16384.
    EXPECT_EQ(options.width, 16);
    EXPECT_EQ(options.height, 16384);
    ASSERT_TRUE(
        parse({"--dt", "0.0001", "--size", "16384x1024", "--seconds", "86400", "--verbose"}, options, error))
        << error;
    EXPECT_FLOAT_EQ(options.dt, 0.0001f);
    // The opposite limit: a height of 1024 allows a width of 16 times 1024, which is 16384.
    EXPECT_EQ(options.width, 16384);
    EXPECT_EQ(options.seconds, 86400);
    EXPECT_TRUE(options.verbose);
}

// The beginnings of the refusal messages; each case adds the refused value in quotes, giving the
// whole text the parser must produce.
const std::string kDt = "--dt needs a number of seconds from 0.0001 to 1, not ";
const std::string kSeconds = "--seconds needs a number of seconds from 0 to 86400 (a day), not ";
const std::string kSize =
    "--size needs WIDTHxHEIGHT in pixels, each from 1 to 16384, the height at most 1024 times the width and "
    "the width at most 16 times the height, not ";

TEST(CommandLine, RefusesBadOptionsNamingThem) {
    // Each case holds the arguments and the complete message. A missing value and an empty one
    // differ: "--script" ends after the need, while "--script=" also echoes \"\". The size limits
    // work both ways: 1x16384 is too tall because a width of 1 allows a height of 1024, and
    // 16384x1 is too wide because a height of 1 allows a width of 16. Control bytes come back as
    // visible text, so byte 0x1B is echoed as the four characters \x1B.
    const struct {
        std::vector<const char*> args;
        std::string error;
    } cases[] = {
        {{"--window"}, "unknown option \"--window\""},
        {{"extra"}, "unexpected argument \"extra\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--promotion=1"}, "--promotion takes no value"},
        {{"--script"}, "--script needs a file name (or - for standard input)"},
        {{"--script="}, "--script needs a file name (or - for standard input), not \"\""},
        {{"--dt", "0"}, kDt + "\"0\""},
        {{"--dt", "1.5"}, kDt + "\"1.5\""},
        {{"--dt", "fast"}, kDt + "\"fast\""},
        {{"--seconds", "-1"}, kSeconds + "\"-1\""},
        {{"--size", "0x800"}, kSize + "\"0x800\""},
        {{"--size", "16385x800"}, kSize + "\"16385x800\""},
        {{"--size", "1280"}, kSize + "\"1280\""},
        {{"--size", "1280x800x2"}, kSize + "\"1280x800x2\""},
        {{"--size", "99999999999x1"}, kSize + "\"99999999999x1\""},
        // Values that would run for ever, or give the design resolution no width.
        {{"--seconds", "1e300"}, kSeconds + "\"1e300\""},
        {{"--seconds", "86400.5"}, kSeconds + "\"86400.5\""},
        {{"--dt", "1e-40"}, kDt + "\"1e-40\""},
        {{"--dt", "0.00009"}, kDt + "\"0.00009\""},
        {{"--size", "1x16384"}, kSize + "\"1x16384\""},
        {{"--size", "16384x1"}, kSize + "\"16384x1\""},
        // Echoed values are cut short and escaped.
        {{"--dt", "\x1b]0;title\x07"}, kDt + "\"\\x1B]0;title\\x07\""},
        {{"--puzzle", "4,0,0"},
         "--puzzle needs PACK,CHAPTER,PIECE with pack 0..3, chapter 0 or more and piece 0..3, not \"4,0,0\""},
        {{"--puzzle", "0,-1,0"},
         "--puzzle needs PACK,CHAPTER,PIECE with pack 0..3, chapter 0 or more and piece 0..3, not "
         "\"0,-1,0\""},
        {{"--puzzle", "0,0,4"},
         "--puzzle needs PACK,CHAPTER,PIECE with pack 0..3, chapter 0 or more and piece 0..3, not \"0,0,4\""},
        {{"--puzzle", "0,0"},
         "--puzzle needs PACK,CHAPTER,PIECE with pack 0..3, chapter 0 or more and piece 0..3, not \"0,0\""},
        {{"--scene", "9"}, "--scene needs a scene number from 0 to 8, not \"9\""},
        {{"--scene", "-1"}, "--scene needs a scene number from 0 to 8, not \"-1\""},
        {{"--renderer", "vulkan"}, "--renderer needs gl or software, not \"vulkan\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Fresh for each case, so neither an option nor a message left by the case before can make
        // this one pass.
        CommandLine options;
        std::string error;
        EXPECT_FALSE(parse(c.args, options, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, AnInstalledProgramFindsTheAssetsBesideItsBinFolder) {
    TemporaryDirectory prefix;
    const std::string program = prefix.path + "bin/pegloom";
    // Only the folder is made, not the program in it, so the lookup must work from the path alone.
    std::filesystem::create_directories(prefix.path + "bin");
    // Not installed: the checkout's assets.
    EXPECT_EQ(CommandLine::defaultAssets(program), PEGLOOM_SOURCE_DIR "/assets");
    // An empty program path gives no folder to start from and falls back to the checkout as well.
    EXPECT_EQ(CommandLine::defaultAssets(""), PEGLOOM_SOURCE_DIR "/assets");

    // This folder is all that changes between the two lookups, so its presence is what switches
    // the answer.
    std::filesystem::create_directories(prefix.path + "share/pegloom");
    // Path comparison forgives doubled separators but does not follow links, so the answer has to
    // be the resolved path already.
    EXPECT_EQ(std::filesystem::path(CommandLine::defaultAssets(program)),
              std::filesystem::canonical(prefix.path + "share/pegloom"));
}

}  // namespace
