// End-to-end runs of the real `pegloom` binary in headless mode.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/Texture2D.h"
#include "tests/support/BlackPng.h"
#include "tests/support/PegloomProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ProcessResult;
using RunResult = ProcessResult;

using testing_support::readWholeFile;

// Binary mode keeps the "\r\n" of a script as written. The stream is a temporary, so the file is
// flushed and closed before the function returns and a process started next sees all of it.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the binary between two temporary directories. The save goes to one and the files a script
// asks for go to the other, so a listing of the working directory shows just what the run was told
// to write. Runs within one test share both directories, so a later run finds the save of an
// earlier one.
class HeadlessRun : public ::testing::Test {
protected:
    // Runs the binary in the work directory with `input` on its standard input.
    RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
        // The data directory goes in front of the test's own arguments, so that no run touches a
        // real player's save.
        std::vector<std::string> all{"--data", data_.path};
        all.insert(all.end(), args.begin(), args.end());
        return testing_support::runPegloom(all, work_.path, input);
    }

    // Joined without a separator, so the directory's path has to end in a slash.
    std::string inWork(const std::string& name) const { return work_.path + name; }
    // Lists the top level only, a subdirectory by its name. A set makes the comparison independent
    // of the order in which the directory is read.
    std::set<std::string> workFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(work_.path))
            names.insert(entry.path().filename().string());
        return names;
    }

    TemporaryDirectory work_;  // the run's working directory
    TemporaryDirectory data_;  // its writable directory
};

TEST_F(HeadlessRun, ScriptWritesItsDumpAndLogRelativeToTheWorkingDirectory) {
    // The Windows line ends and the trailing remark are part of the test: a parser that kept the
    // "\r" would write to a wrongly named file.
    writeFile(inWork("run.txt"), "wait 1   # ten frames of 0.1 s\r\ndump tree.json\r\nlog run.log\r\n");
    RunResult result = run({"--headless", "--size", "2048x1536", "--dt", "0.1", "--script", "run.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    rapidjson::Document dump;
    dump.Parse(readWholeFile(inWork("tree.json")).c_str());
    ASSERT_TRUE(dump.IsObject());
    EXPECT_EQ(dump["frame"].GetInt(), 10);
    // GetInt needs a number written without a decimal point, so a time of 1.0 in the dump would
    // not do. Ten frames of 0.1 s have to come out as a plain 1.
    EXPECT_EQ(dump["time"].GetInt(), 1);
    // 1024 * 2048 / 1536 is 1365.3, and the fraction is dropped.
    EXPECT_EQ(dump["designSize"][0].GetInt(), 1365);
    EXPECT_EQ(dump["designSize"][1].GetInt(), 1024);
    EXPECT_EQ(dump["frameSize"][0].GetInt(), 2048);
    EXPECT_EQ(dump["frameSize"][1].GetInt(), 1536);
    EXPECT_TRUE(dump["scene"].IsNull() || dump["scene"].IsObject());

    // The log file holds the lines the game logged, start-up's among them; the terminal stays quiet.
    const std::string log = readWholeFile(inWork("run.log"));
    EXPECT_NE(log.find("Free count "), std::string::npos) << log;
    EXPECT_EQ(result.err, "");
    // Compared as a whole, so a stray file left by the run fails the test too.
    EXPECT_EQ(workFiles(), (std::set<std::string>{"run.txt", "tree.json", "run.log"}));
    // The store was closed: its write-ahead log is folded in and gone.
    EXPECT_TRUE(fs::exists(data_.path + "pegloom.sqlite"));
    EXPECT_FALSE(fs::exists(data_.path + "pegloom.sqlite-wal"));
}

TEST_F(HeadlessRun, VerbosePrintsTheLogOnStderr) {
    // The script name "-" stands for standard input, which keeps the script itself out of the
    // working directory.
    RunResult result = run({"--headless", "--verbose", "--script", "-"}, "wait 0.1\nlog run.log\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string log = readWholeFile(inWork("run.log"));
    EXPECT_NE(log.find("Puzzle i:0, j:0, status:0\n"), std::string::npos) << log;
    // Each logged line need only occur somewhere in stderr, so the terminal may put something in
    // front of it.
    std::istringstream logged(log);
    for (std::string line; std::getline(logged, line);)
        EXPECT_NE(result.err.find(line), std::string::npos) << line;
}

// Progress at risk is never kept from the player: those lines reach stderr even when quiet.
TEST_F(HeadlessRun, StoreProblemsReachStderrWithoutVerbose) {
    // A directory in the database's place makes opening it fail whatever the user's rights are.
    // The run must still end normally.
    fs::create_directory(data_.path + "pegloom.sqlite");
    RunResult result = run({"--headless", "--seconds", "0.1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("cannot be opened"), std::string::npos) << result.err;
    // An ordinary log line must stay away, which shows that the store's message came through by
    // itself and not because everything is printed.
    EXPECT_EQ(result.err.find("Puzzle i:"), std::string::npos) << result.err;
}

// A copy of the game's assets in which one grid's bitmap is not a bitmap.
std::string assetsWithABrokenGrid(const std::string& root) {
    // The real assets are linked, not copied, and are never written to. "pic" has to be a
    // directory of its own: through a link to the real one, the broken grid would land in the
    // source tree.
    const fs::path real = PEGLOOM_SOURCE_DIR "/assets";
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "pic")
            fs::create_symlink(entry.path(), root + entry.path().filename().string());
    fs::create_directory(root + "pic");
    for (const auto& entry : fs::directory_iterator(real / "pic"))
        if (entry.path().filename() != "pic-0-5.pbm")
            fs::create_symlink(entry.path(), root + "pic/" + entry.path().filename().string());
    // "P1" opens a plain PBM bitmap, but the width, height and pixels that must follow are absent.
    writeFile(root + "pic/pic-0-5.pbm", "P1\n");
    return root;
}

// A copy of the game's assets under `root`, links to the real files but for the files `damaged`
// gives the content of (paths relative to the assets).
void assetsWith(const std::string& root, const std::map<std::string, std::string>& damaged,
                const fs::path& real = PEGLOOM_SOURCE_DIR "/assets", const std::string& under = "") {
    // Walks the real tree, so a path in `damaged` that matches no real file is passed over without
    // a word.
    for (const auto& entry : fs::directory_iterator(real)) {
        const std::string name = under + entry.path().filename().string();
        // True for a damaged file itself and for each directory on the way to one. The slash added
        // to the name keeps a directory "ui" from matching "ui_en/ui_en.plist".
        const bool holdsDamage = std::any_of(damaged.begin(), damaged.end(), [&](const auto& file) {
            return file.first == name || file.first.rfind(name + "/", 0) == 0;
        });
        if (!holdsDamage) {
            fs::create_symlink(entry.path(), root + name);
        } else if (entry.is_directory()) {
            // For "ui_en/ui_en.plist", "ui_en" becomes a real directory and the call repeats
            // inside it with the prefix "ui_en/": the plist is written there and its undamaged
            // neighbours are linked.
            fs::create_directory(root + name);
            assetsWith(root, damaged, entry.path(), name + "/");
        } else {
            writeFile(root + name, damaged.at(name));
        }
    }
}

// Counts matches that do not overlap, so "aa" occurs once in "aaa". `part` must not be empty,
// because the search moves on by its length and would otherwise stay in place for ever.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The README allows a relative asset root: every picture and text is still found (the paths of
// textures used to get the root put in front twice, for a black screen).
TEST_F(HeadlessRun, ARelativeAssetRootShowsTheWholeGame) {
    // The link gives the relative roots something to resolve to from the run's working directory.
    fs::create_symlink(PEGLOOM_SOURCE_DIR "/assets", inWork("assets"));
    for (const char* root : {"assets", "./assets"}) {
        SCOPED_TRACE(root);
        RunResult result = run({"--headless", "--assets", root, "--script", "-"}, "wait 7\nlog run.log\n");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string log = readWholeFile(inWork("run.log"));
        EXPECT_EQ(log.find("could not be loaded"), std::string::npos) << log;
        EXPECT_EQ(log.find("not found"), std::string::npos) << log;
        EXPECT_EQ(log.find("cannot be read"), std::string::npos) << log;
        // The three checks above would also pass for a run that loaded nothing; this line shows
        // that the loading did take place.
        EXPECT_NE(log.find("image done"), std::string::npos) << log;
    }
}

// Damaged files of the game's own set are named on stderr, each once, with what is wrong; the
// game goes on with what it can show.
TEST_F(HeadlessRun, DamagedAssetsAreNamedOnStderrOnceAndTheGameRunsOn) {
    const std::string real = PEGLOOM_SOURCE_DIR "/assets/";
    std::map<std::string, std::string> damaged;
    // An asset is damaged in each of its listed resolutions, so the run meets the damage whichever
    // one it picks.
    for (const char* atlas : {"ui_en/ui_en.plist", "ui_en/ui_en@2x.plist"}) {
        std::string text = readWholeFile(real + atlas);
        const std::string firstX = "<key>x</key> <integer>";
        // Only the first digit of the number is replaced: 12 becomes 90002 and 7 becomes 9000. The
        // frame's x is thus at least 9000.
        text.replace(text.find(firstX) + firstX.size(), 1, "9000");
        damaged[atlas] = text;
    }
    // The size is in the picture itself: 20000 by 20000 is 400 million pixels, or 1.6 GB at four
    // bytes each.
    for (const char* logo : {"corvane-logo.jpg", "corvane-logo@5x.jpg", "corvane-logo@8x.jpg"})
        damaged[logo] = testing_support::blackPngOfSide(20000);
    // Cut off after 400 characters, the plist is no longer complete XML.
    for (const char* sheet : {"loading.plist", "loading@2x.plist"})
        damaged[sheet] = readWholeFile(real + sheet).substr(0, 400);
    // The beginning of the picture is intact, so the damage shows only once the data runs out.
    for (const char* sheet : {"gameplay.png", "gameplay@2x.png"})
        damaged[sheet] = readWholeFile(real + sheet).substr(0, 3000);
    damaged["fonts/DreamOfMe.ttf"] = "not a font at all, but long enough to be read as one";
    // The trailing slash is needed because assetsWith appends file names directly to its root.
    const std::string assets = inWork("damaged/");
    fs::create_directory(assets);
    assetsWith(assets, damaged);

    // What each run must name: a damaged file is reported only where the game comes to use it, so
    // the board's list leaves out the logo and the loading sheet. The names are fragments, and
    // "corvane-logo" fits whichever resolution was read.
    const struct {
        const char* label;
        std::vector<std::string> args;
        std::vector<std::string> named;
    } runs[] = {
        {"menus", {}, {"ui_en.plist", "corvane-logo", "DreamOfMe.ttf", "loading.plist"}},
        {"board", {"--puzzle", "0,1,0"}, {"ui_en.plist", "gameplay.png"}},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.label);
        std::vector<std::string> args{"--headless", "--assets", assets, "--script", "-"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        RunResult result = run(args, "wait 8\n");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::istringstream lines(result.err);
        size_t count = 0;
        // Three checks together pair lines with names: no line is without a known name, there are
        // as many lines as names, and each name occurs once. A second report of the same file
        // breaks the count.
        for (std::string line; std::getline(lines, line); ++count) {
            const bool known = std::any_of(r.named.begin(), r.named.end(), [&](const std::string& name) {
                return line.find(name) != std::string::npos;
            });
            EXPECT_TRUE(known) << line;
        }
        EXPECT_EQ(count, r.named.size()) << result.err;
        for (const std::string& name : r.named)
            EXPECT_EQ(occurrences(result.err, name), 1u) << name << "\n" << result.err;
    }
}

TEST_F(HeadlessRun, MalformedScriptExitsWith2NamingTheLineBeforeAnythingRuns) {
    RunResult result = run({"--headless", "--script", "-"}, "dump early.json\n\ntap 1\nwait 1\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("script:3: "), std::string::npos) << result.err;
    EXPECT_TRUE(workFiles().empty());
}

TEST_F(HeadlessRun, ShotFailsWithAReasonOrWritesAPng) {
    RunResult result = run({"--headless", "--script", "-"}, "wait 0.1\nshot frame.png\n");
    // A machine that cannot draw is accepted, provided that the run gives the script line and a
    // reason and leaves no half-made file.
    if (result.exitCode == 1) {
        EXPECT_NE(result.err.find("script:2: cannot write \"frame.png\": "), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(inWork("frame.png")));
    } else {
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // These eight bytes are the signature with which every PNG begins.
        EXPECT_EQ(readWholeFile(inWork("frame.png")).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
}

TEST_F(HeadlessRun, ExitCodesOfTheCommandLine) {
    TemporaryDirectory assets;
    const std::string brokenAssets = assetsWithABrokenGrid(assets.path);
    // Some cases are about limits. /dev/zero never ends, so reading it as a script has to stop at
    // some size. A window of 1x16384 would be 1024 / 16384 = 0.06 units wide. 0.0001 s in steps of
    // 1e-40 s would take 1e36 frames.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* says;  // on stderr, or on stdout for a successful run
    } cases[] = {
        {{"--headless", "--bogus"}, 2, "unknown option \"--bogus\""},
        {{"--headless", "--dt", "0"}, 2, "usage: pegloom"},
        {{"--headless", "--script", "missing.txt"}, 2, "cannot read the script \"missing.txt\""},
        {{"--headless", "--assets", "/nonexistent/assets"}, 2, "no asset directory"},
        {{"--headless", "--script", "."}, 2, "cannot read the script \".\""},
        {{"--headless", "--script", "/dev/zero"}, 2, "cannot read the script \"/dev/zero\""},
        {{"--headless", "--assets", "/tmp"}, 2, "\"/tmp\" holds no game assets (no text_en.plist)"},
        {{"--headless", "--size", "1x16384"}, 2, "--size needs"},
        {{"--headless", "--seconds", "1e300"}, 2, "--seconds needs"},
        {{"--headless", "--trace-assets", "/nonexistent/trace.txt"}, 2, "cannot write the asset trace"},
        {{"--headless", "--dt", "1e-40", "--seconds", "0.0001"}, 2, "--dt needs"},
        {{"--headless", "--seconds", "0", "--puzzle", "0,5,0", "--assets", brokenAssets},
         2,
         "the grid of puzzle 0,5,0, \"pic/pic-0-5.pbm\", cannot be read"},
        {{"--help"}, 0, "usage: pegloom"},
        {{"--headless", "--seconds", "0.5"}, 0, ""},
        {{"--headless", "--seconds", "0", "--puzzle", "0,1,0"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        RunResult result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // A successful run is searched on stdout and a refused one on stderr, so a message on the
        // wrong stream counts as absent.
        EXPECT_NE((c.exitCode == 0 ? result.out : result.err).find(c.says), std::string::npos)
            << result.out << result.err;
    }
}

// What the splash and the loading screen read before the loading screen asks for the rest of the
// assets: the web page's first download is made of it.
TEST_F(HeadlessRun, TheAssetTraceEndsWhereTheLoadingScreenWaitsForTheRest) {
    // Six seconds take the run past the splash and on to the loading screen, which has to be
    // reached for its own files to be in the trace.
    RunResult result = run({"--headless", "--seconds", "6", "--trace-assets", "trace.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::set<std::string> traced;
    std::istringstream lines(readWholeFile(inWork("trace.txt")));
    // insert reports false for a name already in the set, so this also checks that the trace lists
    // no asset twice.
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(traced.insert(line).second) << line;
    for (const char* first : {"text_en.plist", "ox-logo@5x.jpg", "corvane-logo@5x.jpg", "loading.plist",
                              "loading.png", "gradient.fsh"})
        EXPECT_TRUE(traced.count(first)) << first;
    // The atlases the loading screen loads, and the main menu's picture, are the rest.
    for (const char* later : {"ingame2.png", "ui_en/ui_en.png", "title_bg.jpg"})
        EXPECT_FALSE(traced.count(later)) << later;
}

// The class of the running scene's screen layer (tag 100) in a dump, or "".
std::string screenOf(const std::string& dumpText) {
    rapidjson::Document dump;
    dump.Parse(dumpText.c_str());
    // The order matters: looking up a member of something that is not an object trips an assertion
    // in RapidJSON. Text that fails to parse leaves the document null and ends here as well.
    if (!dump.IsObject() || !dump["scene"].IsObject()) return "";
    for (const auto& child : dump["scene"]["children"].GetArray())
        if (child["tag"].GetInt() == 100) return child["class"].GetString();
    return "";
}

TEST_F(HeadlessRun, PuzzleOptionOpensTheBoardInsteadOfTheSplash) {
    // The last case gives both options: scene 4 is the board, and the puzzle says which one.
    const struct {
        std::vector<std::string> puzzle;
        const char* screen;
    } cases[] = {{{}, "SplashMenu"},
                 {{"--puzzle", "0,1,0"}, "MainGame"},
                 {{"--scene", "6"}, "Selection"},
                 {{"--scene", "4", "--puzzle", "0,1,0"}, "MainGame"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        std::vector<std::string> args{"--headless", "--script", "-"};
        args.insert(args.end(), c.puzzle.begin(), c.puzzle.end());
        // The script dumps without waiting, so the chosen screen has to be running before the
        // first command is carried out.
        RunResult result = run(args, "dump tree.json\n");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(screenOf(readWholeFile(inWork("tree.json"))), c.screen);
    }
}

TEST_F(HeadlessRun, APuzzleTheCatalogueLacksIsRefusedBeforeTheGameStarts) {
    // The first is out of range in its middle number, the second in its last one.
    for (const char* puzzle : {"0,999,0", "0,0,3"}) {
        SCOPED_TRACE(puzzle);
        RunResult result = run({"--headless", "--puzzle", puzzle, "--script", "-"}, "dump tree.json\n");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(std::string("there is no puzzle ") + puzzle), std::string::npos)
            << result.err;
        EXPECT_TRUE(workFiles().empty());
    }
}

// A picture the run wrote, decoded; nullptr when it is missing or unreadable.
engine::Texture2D* readPicture(const std::string& path) {
    // The file is read here and decoded from memory, so the path does not have to lie under an
    // asset root.
    const std::string bytes = readWholeFile(path);
    return engine::Texture2D::createWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  bytes.size());
}

TEST_F(HeadlessRun, FrameshotIsTheWindowsOwnSizeAndShotTheDesignSize) {
    RunResult result = run({"--headless", "--size", "640x400", "--script", "-"},
                           "wait 1\nframeshot frame.png\nshot design.png\n");
    // Only a failure to write the first picture skips the test. Any other failure goes on to the
    // exit code check and is reported.
    if (result.exitCode == 1 && result.err.find("cannot write \"frame.png\"") != std::string::npos) {
        GTEST_SKIP() << "no pictures from this machine: " << result.err;
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    engine::Texture2D* frame = readPicture(inWork("frame.png"));
    engine::Texture2D* design = readPicture(inWork("design.png"));
    ASSERT_TRUE(frame && design);
    // The frame keeps the 640x400 of the window, while the design picture is 1024 high and 1024 *
    // 640 / 400 = 1638 wide. Comparing vectors prints both numbers when they differ.
    EXPECT_EQ(std::vector<int>({frame->getPixelsWide(), frame->getPixelsHigh()}),
              std::vector<int>({640, 400}));
    EXPECT_EQ(std::vector<int>({design->getPixelsWide(), design->getPixelsHigh()}),
              std::vector<int>({1638, 1024}));
}

// Grey means that the strongest and weakest channel lie close together: (120, 118, 121) differ by
// 3 and pass a tolerance of 3, (200, 180, 170) differ by 30 and fail one of 20. Alpha is not
// looked at.
bool isGrey(const engine::Color4B& c, int tolerance) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= tolerance;
}

// Taps are measured from the bottom of the design area and picture rows from the top. The tap at
// height 1015 of 1024 is therefore at the upper edge, where the rows checked below begin.
TEST_F(HeadlessRun, PausingGreysTheBoardAndResumingRestoresIt) {
    // The pause button hangs from the top right corner; the resume area covers the board.
    RunResult result = run({"--headless", "--puzzle", "0,1,0", "--script", "-"},
                           "wait 4.5\nshot before.png\ntap 1630 1015\nwait 0.6\nshot paused.png\n"
                           "tap 1100 900\nwait 0.3\nshot resumed.png\n");
    if (result.exitCode == 1 && result.err.find("cannot write \"before.png\"") != std::string::npos) {
        GTEST_SKIP() << "no pictures from this machine: " << result.err;
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    engine::Texture2D* before = readPicture(inWork("before.png"));
    engine::Texture2D* paused = readPicture(inWork("paused.png"));
    engine::Texture2D* resumed = readPicture(inWork("resumed.png"));
    ASSERT_TRUE(before && paused && resumed);

    // Everything above the popup's panel, except the timer, which may tick on after resuming.
    int coloured = 0;
    // One point every 25 pixels: in a picture 1638 wide that is 26 rows of 66, less the 7 by 15
    // points over the timer, so 1611 points.
    for (int y = 0; y < 650; y += 25) {
        for (int x = 0; x < before->getPixelsWide(); x += 25) {
            if (y < 160 && x > 700 && x < 1100) continue;
            SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
            const engine::Color4B was = before->pixelAt(x, y);
            // Counts the points that had a clear colour before the pause. This tolerance is wider
            // than the one for the paused picture, so a faint tint is not taken for colour.
            coloured += !isGrey(was, 20);
            EXPECT_TRUE(isGrey(paused->pixelAt(x, y), 3));
            const engine::Color4B now = resumed->pixelAt(x, y);
            // No tolerance here: resuming has to bring back exactly the same colours.
            EXPECT_EQ(std::vector<int>({now.r, now.g, now.b}), std::vector<int>({was.r, was.g, was.b}));
        }
    }
    // A board that was grey from the start would pass the checks above without proving anything,
    // so enough of the points must have been coloured.
    EXPECT_GT(coloured, 100);
}

TEST_F(HeadlessRun, EveryScreenIsDrawnWithinFifteenDrawCalls) {
    // A picture of each screen at its busiest, each followed by a dump carrying its figures.
    const std::pair<std::vector<std::string>, std::string> runs[] = {
        {{}, "wait 1\nshot s.png\ndump splash.json\nwait 4\nshot s.png\ndump loading.json\n"},
        {{"--puzzle", "0,11,0"},
         "wait 2.4\nshot s.png\ndump countdown.json\nwait 2.4\nshot s.png\ndump board.json\n"
         "tap 1630 1015\nwait 0.8\nshot s.png\ndump pause.json\n"},
    };
    // Both runs write to the same directory. The dumps have different names and are read after the
    // loop, while s.png is overwritten each time, as it is taken only to have the screen drawn.
    for (const auto& [options, script] : runs) {
        std::vector<std::string> args{"--headless", "--script", "-"};
        args.insert(args.end(), options.begin(), options.end());
        RunResult result = run(args, script);
        // Without pictures there are no drawing figures to check, so the test stops before it
        // looks for them.
        if (result.exitCode == 1 && result.err.find("cannot write \"s.png\"") != std::string::npos) {
            GTEST_SKIP() << "no pictures from this machine: " << result.err;
        }
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    for (const char* screen : {"splash", "loading", "countdown", "board", "pause"}) {
        SCOPED_TRACE(screen);
        rapidjson::Document dump;
        dump.Parse(readWholeFile(inWork(std::string(screen) + ".json")).c_str());
        // Checked before the lookup below, because RapidJSON asserts on a missing member.
        ASSERT_TRUE(dump.IsObject() && dump.HasMember("drawStats"));
        const rapidjson::Value& stats = dump["drawStats"];
        EXPECT_GE(stats["drawCalls"].GetInt(), 1);
        EXPECT_LE(stats["drawCalls"].GetInt(), 15);
        // Each draw call should carry at least one quad, so fewer quads than calls would mean that
        // some calls drew nothing.
        EXPECT_GE(stats["quads"].GetInt(), stats["drawCalls"].GetInt());
        EXPECT_EQ(stats["redrawnShare"].GetInt(), 1) << "a picture draws everything";
    }
}

}  // namespace
