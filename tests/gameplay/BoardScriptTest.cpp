// End-to-end: the real program opens a board with --puzzle and plays it from an input script
// whose touches are aimed with the board's layout formulas; the dump, the log and the shots tell
// what happened.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <stb_image.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Common.h"
#include "engine/io/FileUtils.h"
#include "gameplay/BoardGeometry.h"
#include "gameplay/MainGame.h"
#include "puzzle/PLMapData.h"
#include "tests/support/HeadlessScript.h"

namespace {

using Json = rapidjson::Value;
using Hole = std::pair<int, int>;

// The default 1280 x 800 window is 1638 x 1024 design units.
const engine::Vec2 kCentre(819, 512);
// Tool buttons and the pause button, where the layout puts them.
const engine::Vec2 kBallTool(kCentre.x - 178, kCentre.y - 315);
// With the centre at (819, 512) this is (807, 194).
const engine::Vec2 kHintTool(kCentre.x - 12, kCentre.y - 318);
// This is (979, 188).
const engine::Vec2 kCrossTool(kCentre.x + 160, kCentre.y - 324);
// Measured from the far corner of the screen, (1638, 1024), which gives (1588, 994).
const engine::Vec2 kPauseButton(2 * kCentre.x - 50, 2 * kCentre.y - 30);
// Waits out the countdown (3.9 s) and the last tool button's pop-in.
const char* const kPastCountdown = "wait 4\n";

using testing_support::readWholeFile;
using testing_support::scriptLine;
using testing_support::tap;

// Looks at direct children only and returns the first match, or null. The pointer leads into the
// parsed dump, so it is good only as long as that document is kept unchanged.
const Json* childWhere(const Json& node, const std::function<bool(const Json&)>& match) {
    for (const Json& child : node["children"].GetArray())
        if (match(child)) return &child;
    return nullptr;
}

// Keeps the order of the dump's children array. Callers depend on that: they pick a hole or a dot
// by its index in the result.
std::vector<const Json*> childrenAtZ(const Json& node, int z) {
    std::vector<const Json*> found;
    for (const Json& child : node["children"].GetArray())
        if (child["zOrder"].GetInt() == z) found.push_back(&child);
    return found;
}

// Each test follows the same steps: use() picks the board, run() plays a script in the real
// program, load() reads one of the dumps it wrote, and then markAt(), row() and board() answer
// questions about that dump. The test process works out positions and the solution from the same
// map and layout code, so no coordinates of holes are written down.
class BoardScript : public testing_support::HeadlessScriptFixture {
protected:
    using Run = testing_support::ProcessResult;

    void SetUp() override {
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        const engine::ValueMap atlas = engine::FileUtils::shared().dictionaryFromFile("gameplay.plist");
        const engine::ValueMap& frames = atlas.at("frames").asMap();
        // A sprite is recognised by where its frame starts in the atlas, because the dump shows a
        // texture rectangle and no frame name.
        auto origin = [&](const char* name) {
            const engine::ValueMap& frame = frames.at(name).asMap();
            return engine::Vec2(static_cast<float>(frame.at("x").asInt()),
                                static_cast<float>(frame.at("y").asInt()));
        };
        // Read from the atlas description, so repacking the atlas does not break the tests.
        spot_ = origin("item_spot.png");
        cross_ = origin("item_x.png");
        for (const char* ball : {"pin-ball-1.png", "pin-ball-2.png", "pin-ball-3.png", "pin-ball-4.png"})
            balls_.push_back(origin(ball));
    }

    // Scripts are written for, and run on, the board of pack 0's `chapter`.
    void use(int chapter) {
        chapter_ = chapter;
        // The same puzzle that run() names on the command line, so the solution and board size
        // used here match the program's board.
        grid_ = PLMapData::sharedInstance()->getMap(0, chapter, 0);
        ASSERT_TRUE(grid_);
    }
    // Needs use() first. After use(1) the puzzle argument is "0,1,0"; without a map the program is
    // not started and a default result comes back.
    Run run(const std::string& script) {
        if (!grid_) return {};
        return runScript(script, {"--puzzle", "0," + std::to_string(chapter_) + ",0"});
    }

    // ---- script lines ----
    engine::Vec2 hole(Hole h) const {
        // The scale comes from the number of rows, as the layout shrinks for bigger boards; a
        // wrong scale would send touches to other holes.
        return BoardGeometry::holePosition(kCentre, BoardGeometry::scaleFor(grid_->getHeight()), h.first,
                                           h.second);
    }
    std::string tapHole(Hole h) const { return tap(hole(h)); }
    // One down, a move for each further hole, and an up on the last. The list must not be empty; a
    // single hole gives a down and an up in the same place.
    std::string drag(const std::vector<Hole>& holes) const {
        std::string lines = scriptLine("down", hole(holes.front()));
        for (size_t i = 1; i < holes.size(); ++i) lines += scriptLine("move", hole(holes[i]));
        return lines + scriptLine("up", hole(holes.back()));
    }

    // ---- reading the dump ----
    bool load(const std::string& name) {
        // Both pointers lead into the document just read, so they are looked up anew on each load.
        // The result is false if the file, the board or its root is not there, and tests stop on
        // that before they use board() or pin().
        if (!HeadlessScriptFixture::load(name)) return false;
        board_ = childWhere(dump_["scene"],
                            [](const Json& n) { return std::string(n["class"].GetString()) == "MainGame"; });
        root_ = board_ ? childWhere(*board_,
                                    [](const Json& n) { return n["tag"].GetInt() == MainGame::kRootTag; })
                       : nullptr;
        return board_ && root_;
    }
    const Json& board() const { return *board_; }
    // Holes in creation order: row by row from the top.
    const Json& pin(Hole h) const {
        // The index is row times width plus column: on a board 5 wide, column 2 of row 4 is number
        // 22. This holds as long as the holes are the only children of the root at this depth.
        return *childrenAtZ(*root_,
                            MainGame::kHoleZ)[static_cast<size_t>(h.second * grid_->getWidth() + h.first)];
    }
    // Gives '.' for an empty hole, 'x' for a cross, 'o' for a ball of whichever of the four
    // colours, and '?' for a picture that is none of these, so that an unexpected sprite shows up
    // in a failed comparison.
    char markAt(Hole h) const {
        const Json& rect = pin(h)["rect"];
        const engine::Vec2 shown(rect[0].GetFloat(), rect[1].GetFloat());
        if (shown == spot_) return '.';
        if (shown == cross_) return 'x';
        for (engine::Vec2 ball : balls_)
            if (shown == ball) return 'o';
        return '?';
    }
    // One character per column from the left, so a whole row can be compared with a string such as
    // ".oxoo".
    std::string row(int r) const {
        std::string marks;
        for (int c = 0; c < grid_->getWidth(); ++c) marks += markAt({c, r});
        return marks;
    }
    // Goes row by row like the holes themselves; the first test pairs this list with the dots by
    // index.
    std::vector<Hole> filledHoles() const {
        std::vector<Hole> found;
        for (int r = 0; r < grid_->getHeight(); ++r)
            for (int c = 0; c < grid_->getWidth(); ++c)
                if (grid_->isOccupyAt(c, r)) found.push_back({c, r});
        return found;
    }

    int chapter_ = 0;
    engine::RefPtr<Map> grid_;
    engine::Vec2 spot_, cross_;
    std::vector<engine::Vec2> balls_;
    // Null until a load succeeds. Both belong to the dump and are not owned here.
    const Json* board_ = nullptr;
    const Json* root_ = nullptr;
};

TEST_F(BoardScript, SolvingWithTapsAndADragExplodesIntoTheColoursOfThePicture) {
    // The 3 x 3 plus: (1, 0), row 1 by a drag, then (1, 2).
    use(0);
    // Three dumps catch the board one ball short, shortly after the last ball, and after the end
    // animation.
    const std::string script = std::string(kPastCountdown) + tapHole({1, 0}) +
                               drag({{0, 1}, {1, 1}, {2, 1}}) + "dump before.json\n" + tapHole({1, 2}) +
                               "wait 0.3\ndump during.json\n" + "wait 3\ndump after.json\nlog run.log\n";
    const Run result = run(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    ASSERT_TRUE(load("before.json"));
    // The three rows joined: the plus lacks only its bottom ball, which is the one mismatch
    // counted below.
    EXPECT_EQ(row(0) + row(1) + row(2), ".o.ooo...");
    EXPECT_EQ(board()["mismatchCount"].GetInt(), 1);
    EXPECT_FALSE(board()["isSolved"].GetBool());

    ASSERT_TRUE(load("during.json"));
    // At 0.3 s the board is solved and takes no more play, but the closing animation still runs,
    // so it is not finished yet.
    EXPECT_TRUE(board()["isSolved"].GetBool());
    EXPECT_TRUE(board()["isPaused"].GetBool());
    EXPECT_FALSE(board()["isFinished"].GetBool());

    ASSERT_TRUE(load("after.json"));
    EXPECT_EQ(board()["mismatchCount"].GetInt(), 0);
    // All nine holes count as matches, the four that rightly stayed empty included.
    EXPECT_EQ(board()["matchCount"].GetInt(), 9);
    EXPECT_TRUE(board()["isFinished"].GetBool());
    const std::vector<Hole> filled = filledHoles();
    // One dot per filled hole, created in the order of filledHoles(), so index k means the same
    // hole in both lists.
    const std::vector<const Json*> dots = childrenAtZ(*root_, MainGame::kDotZ);
    ASSERT_EQ(dots.size(), filled.size());
    for (size_t k = 0; k < dots.size(); ++k) {
        SCOPED_TRACE(k);
        const Json& dot = *dots[k];
        // The colour is packed as 0xRRGGBB: 0x336699 would be split into 51, 102 and 153.
        const int rgb = grid_->getRGB(filled[k].first, filled[k].second);
        EXPECT_EQ(dot["color"][0].GetInt(), (rgb >> 16) & 0xff);
        EXPECT_EQ(dot["color"][1].GetInt(), (rgb >> 8) & 0xff);
        EXPECT_EQ(dot["color"][2].GetInt(), rgb & 0xff);
        EXPECT_EQ(dot["position"][0].GetFloat(), pin(filled[k])["position"][0].GetFloat());
        EXPECT_EQ(dot["position"][1].GetFloat(), pin(filled[k])["position"][1].GetFloat());
        EXPECT_NEAR(dot["scaleX"].GetFloat(), 4 * 0.25f, 1e-3);
        // The ball under the dot has faded out, so only the picture is left to see.
        EXPECT_EQ(pin(filled[k])["opacity"].GetInt(), 0);
    }
    const Json* timer =
        childWhere(*root_, [](const Json& n) { return n["tag"].GetInt() == MainGame::kTimerTag; });
    ASSERT_TRUE(timer);
    EXPECT_EQ(std::string((*timer)["text"].GetString()),
              Common::createTime(board()["elapsedTime"].GetFloat()));
    const std::string log = readWholeFile(work_.path + "run.log");
    EXPECT_NE(log.find("create result"), std::string::npos) << log;
}

// A second tap on the ball just dropped takes it back (it was ignored until another hole had
// been touched).
TEST_F(BoardScript, ADragPaintsOnlyEmptyHolesAndASecondTapTakesTheBallBack) {
    use(1);
    const int r = 4;
    // Hole 0 gets a ball and loses it again, and hole 2 gets a cross. The drag then starts on the
    // empty hole 1 and passes over 2, 3 and 4; it fills 1, 3 and 4 and leaves the cross, which
    // gives ".oxoo".
    const std::string script = std::string(kPastCountdown) + tapHole({0, r}) + tapHole({0, r}) +
                               tap(kCrossTool) + tapHole({2, r}) + tap(kBallTool) +
                               drag({{1, r}, {2, r}, {3, r}, {4, r}}) + "dump marks.json\n";
    const Run result = run(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("marks.json"));
    EXPECT_EQ(row(r), ".oxoo");
    EXPECT_EQ(board()["tool"].GetInt(), MainGame::kBallTool);
}

TEST_F(BoardScript, AHintThatRevealsTheWholePictureCompletesTheBoard) {
    use(0);
    // A hint on the middle hole of the 3 x 3 board covers the whole plus. No ball is placed by
    // hand, so the board has to notice by itself that it is solved.
    const std::string script =
        std::string(kPastCountdown) + tap(kHintTool) + tapHole({1, 1}) + "wait 2.5\ndump after.json\n";
    const Run result = run(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("after.json"));
    EXPECT_TRUE(board()["isSolved"].GetBool());
    EXPECT_TRUE(board()["isFinished"].GetBool());
    // The plus has five filled holes, and each gets its dot.
    EXPECT_EQ(childrenAtZ(*root_, MainGame::kDotZ).size(), 5u);
}

TEST_F(BoardScript, TouchesDuringTheCountdownAndUnderThePausePopupChangeNothing) {
    use(1);
    // The first tap comes at 2 s, inside the 3.9 s countdown; the second wait takes the script
    // past it, so that the pause button works. The tap on the cross tool then falls on the popup.
    const std::string script = "wait 2\n" + tapHole({0, 0}) + "wait 2\n" + tap(kPauseButton) + "wait 0.5\n" +
                               tap(kCrossTool) + "dump paused.json\n" + tapHole({0, 0}) + "wait 0.1\n" +
                               "dump resumed.json\n";
    const Run result = run(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    ASSERT_TRUE(load("paused.json"));
    EXPECT_TRUE(board()["isPaused"].GetBool());
    // Still the ball tool, so the popup kept the tap from the button beneath it.
    EXPECT_EQ(board()["tool"].GetInt(), MainGame::kBallTool);
    EXPECT_TRUE(
        childWhere(board(), [](const Json& n) { return n["tag"].GetInt() == MainGame::kPausePopupTag; }));
    // Also proves that the tap during the countdown left no mark.
    EXPECT_EQ(markAt({0, 0}), '.');

    // The hole lies in the popup's resume area: the tap resumes and marks nothing.
    ASSERT_TRUE(load("resumed.json"));
    EXPECT_FALSE(board()["isPaused"].GetBool());
    EXPECT_FALSE(
        childWhere(board(), [](const Json& n) { return n["tag"].GetInt() == MainGame::kPausePopupTag; }));
    EXPECT_EQ(markAt({0, 0}), '.');
}

// Owns the decoded pixels and frees them with the image library's own function. The pixels are
// null if the file could not be read.
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    // RGB at (x, y) in pixels from the top-left.
    std::array<int, 3> at(int x, int y) const {
        // Four bytes per pixel, rows one after another: in a picture 1638 wide, (20, 20) starts at
        // byte 4 * (20 * 1638 + 20) = 131120. The caller keeps x and y inside the picture, as
        // nothing is checked here.
        const unsigned char* p = pixels.get() + 4 * (static_cast<size_t>(y) * width + x);
        return {p[0], p[1], p[2]};
    }
};

Picture readPicture(const std::string& path) {
    Picture picture;
    int channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, which at() counts on; channels
    // receives the file's own number.
    picture.pixels.reset(stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4));
    return picture;
}

TEST_F(BoardScript, PausingGreysTheBoardAndResumingRestoresItsColours) {
    use(1);
    // The tap on hole (0, 0) lands in the popup's resume area and so closes it.
    const std::string script = std::string("wait 4.5\nshot play.png\n") + tap(kPauseButton) +
                               "wait 0.5\nshot paused.png\n" + tapHole({0, 0}) +
                               "wait 0.1\nshot resumed.png\n";
    const Run result = run(script);
    // Only this particular failure skips the test; other non-zero exits still fail it below.
    if (result.exitCode == 1 && result.err.find("no renderer") != std::string::npos)
        GTEST_SKIP() << "this build draws nothing headless: " << result.err;
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const Picture play = readPicture(work_.path + "play.png");
    const Picture paused = readPicture(work_.path + "paused.png");
    const Picture resumed = readPicture(work_.path + "resumed.png");
    ASSERT_TRUE(play.pixels && paused.pixels && resumed.pixels);
    ASSERT_EQ(paused.width, play.width);
    // Sample the screen on a grid: colour in play, grey (under the dark popup) in pause, and the
    // same colours again after resuming.
    int coloured = 0;
    // Starting at 20 in steps of 40, a 1638 x 1024 shot gives 41 columns and 26 rows, 1066
    // samples.
    for (int y = 20; y < play.height; y += 40) {
        for (int x = 20; x < play.width; x += 40) {
            const std::array<int, 3> before = play.at(x, y), during = paused.at(x, y),
                                     after = resumed.at(x, y);
            // A sample counts as coloured if red and green, or green and blue, lie more than 12
            // apart: (200, 190, 170) does, by its second difference of 20.
            const bool colour = std::abs(before[0] - before[1]) > 12 || std::abs(before[1] - before[2]) > 12;
            coloured += colour;
            // Grey is asked for only in the upper 60 % of the picture, down to row 614 of 1024.
            if (colour && y < play.height * 0.6) {
                EXPECT_NEAR(during[0], during[1], 3) << x << "," << y;
                EXPECT_NEAR(during[1], during[2], 3) << x << "," << y;
            }
            // Checked for each sample, coloured or not, with room for small rounding differences.
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(after[c], before[c], 3) << x << "," << y;
        }
    }
    // Without this a blank or colourless shot would pass, since the grey check would never run.
    EXPECT_GT(coloured, 50);
}

TEST_F(BoardScript, KeysMoveAVisibleCursorThatMarksAndUndoesAndTheRightButtonCrosses) {
    use(7);
    // The second "right" moves the cursor to (1, 0), where space drops a ball; "down" leads to (1,
    // 1), where x makes a cross. The "r" prefix turns only the first line of a drag into "rdown";
    // its moves and its up stay as they are. The press picks the cross tool, the tap crosses (6,
    // 6), Tab changes the tool and u takes that cross back.
    const std::string script = std::string(kPastCountdown) +
                               "key right\n"  // shows the cursor where it stands, (0, 0)
                               "key right\nkey space\nkey down\nkey x\n" +
                               "r" + tapHole({3, 3}) + "r" + drag({{4, 4}, {5, 4}}) +
                               "press 100/1000/1007/1013\n" + tapHole({6, 6}) + "key tab\nkey u\n" +
                               "dump keys.json\nshot keys.png\n";
    const Run result = run(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("keys.json"));
    EXPECT_EQ(row(0), ".o......");
    EXPECT_EQ(row(1), ".x......");
    EXPECT_EQ(row(3), "...x....");
    EXPECT_EQ(row(4), "....xx..") << "a right-button drag crosses with the ball tool chosen";
    EXPECT_EQ(row(6), "........") << "the cross the pressed tool made, undone";
    // Exactly one step was undone, so one can be redone.
    EXPECT_EQ(board()["redoSteps"].GetInt(), 1);
    EXPECT_EQ(board()["tool"].GetInt(), MainGame::kBallTool) << "Tab goes round from the cross tool";
    EXPECT_TRUE(board()["cursorShown"].GetBool());
    // Still at (1, 1), where the keys left it: the later touches on other holes did not move it.
    EXPECT_EQ(board()["cursorCol"].GetInt(), 1);
    EXPECT_EQ(board()["cursorRow"].GetInt(), 1);
    const Json* cursor =
        childWhere(*root_, [](const Json& n) { return n["tag"].GetInt() == MainGame::kCursorTag; });
    ASSERT_TRUE(cursor);
    EXPECT_EQ(std::string((*cursor)["class"].GetString()), "BoardCursor");
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load((work_.path + "keys.png").c_str(), &w, &h, &channels, 4);
    ASSERT_TRUE(pixels);
    stbi_image_free(pixels);
    // The shot is as high as the design area, 1024, and not the window's 800.
    EXPECT_EQ(h, 1024);
}

// A game killed right after a move comes back with that move when the puzzle opens again.
TEST_F(BoardScript, AKilledGameResumesItsBoardFromTheLastCommittedMove) {
    use(1);
    // Moves right along row 0 to its first filled hole, so the row needs to have one.
    Hole ball{0, 0};
    while (!grid_->isOccupyAt(ball.first, ball.second)) ++ball.first;
    // A second of play before the move.
    std::ofstream(work_.path + "kill.txt") << "wait 5\n" << tapHole(ball) << "log moved.log\nwait 3600\n";
    const char* binary = std::getenv("PEGLOOM_BINARY");
    ASSERT_TRUE(binary);
    // Built before the fork, so the child only has to hand over a finished string.
    const std::string chapter = "0," + std::to_string(chapter_) + ",0";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The script and its log are given by bare names, so the child has to start in the work
        // directory.
        if (chdir(work_.path.c_str()) != 0) _exit(127);
        execl(binary, binary, "--headless", "--data", data_.path.c_str(), "--puzzle", chapter.c_str(),
              "--script", "kill.txt", static_cast<char*>(nullptr));
        // Reached only if the program could not be started. _exit ends the copy of the test
        // process at once, without running the exit handlers it inherited.
        _exit(127);
    }
    // The log line is written after the tap's frames, whose end commits the store.
    bool moved = false;
    // Polls for up to 600 * 50 ms = 30 s. The script then waits for an hour, so the game is still
    // running when the log appears.
    for (int i = 0; i < 600 && !moved; ++i) {
        moved = !readWholeFile(work_.path + "moved.log").empty();
        if (!moved) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // SIGKILL cannot be caught, so the game has no chance to save on the way out. Killing and
    // reaping come before the assertions, which would otherwise return early and leave the child
    // running.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(moved) << "the game never got past its move";
    // Shows that the signal ended the game and that it had not quit earlier by itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    // This script touches nothing, so a ball on the board can only come from the saved game.
    const Run result = run(std::string(kPastCountdown) + "dump after.json\nlog after.log\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("after.json"));
    EXPECT_EQ(markAt(ball), 'o');
    EXPECT_NE(readWholeFile(work_.path + "after.log").find("resuming a saved board"), std::string::npos);
    // The second the first run had played by its move, then this run's tenth since its countdown.
    EXPECT_GT(board()["elapsedTime"].GetFloat(), 1.0f);
}

}  // namespace
