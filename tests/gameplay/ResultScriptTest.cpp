// End-to-end: the real program solves a puzzle from an input script (hints along the diagonal),
// waits for the result popup and goes on from it; the dumps, the log and the store file tell what
// happened, also across a restart with the same data.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"
#include "puzzle/PLMapData.h"
#include "tests/support/HeadlessScript.h"

namespace {

using Json = rapidjson::Value;
using testing_support::kHintTool;
using testing_support::readWholeFile;
using testing_support::solveByHints;
using testing_support::tap;

// The default window is 1638 x 1024 design units.
const engine::Vec2 kCentre(819, 512);
// Result popup buttons: its menu sits at the centre.
const engine::Vec2 kBackToMenu(kCentre.x - 150, kCentre.y - 100);
const engine::Vec2 kNextStage(kCentre.x + 150, kCentre.y - 100);
const engine::Vec2 kRetry(kCentre.x, kCentre.y - 318);
// The countdown and the tool buttons' pop-in.
const char* const kPastCountdown = "wait 4\n";
// The slowest completion (a full 12 x 12 piece) and the popup's opening.
const char* const kPastCompletion = "wait 10\n";

class ResultScript : public testing_support::HeadlessScriptFixture {
protected:
    using Run = testing_support::ProcessResult;

    Run run(const std::string& puzzle, const std::string& script, const std::string& assets = "") {
        std::vector<std::string> args{"--puzzle", puzzle};
        if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
        return runScript(script, args);
    }

    // ---- the dump ----
    // "pack,chapter,piece finished" of the board in the dump.
    std::string board() const {
        const Json* game = find("MainGame");
        if (!game) return "no board";
        std::ostringstream text;
        text << (*game)["pack"].GetInt() << "," << (*game)["chapter"].GetInt() << ","
             << (*game)["piece"].GetInt() << ((*game)["isFinished"].GetBool() ? " finished" : "");
        return text.str();
    }

    // ---- the store the program left ----
    int stored(const std::string& key) const {
        // -1 tells a key that was not stored from a stored 0.
        return engine::KeyValueStore(data_.path + "pegloom.sqlite").getInteger(key, -1);
    }
    bool storedFlag(const std::string& key) const {
        return engine::KeyValueStore(data_.path + "pegloom.sqlite").getBool(key, false);
    }
};

TEST_F(ResultScript, ASolveOpensTheResultPopupAndNextStageOpensTheNextChapter) {
    // The same run is dumped on both sides of the tap, first with the popup over the finished
    // board and then with the next chapter open.
    const Run result = run("0,0,0", std::string(kPastCountdown) + solveByHints(3) + kPastCompletion +
                                        "dump result.json\n" + tap(kNextStage) + "wait 1\ndump next.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("result.json"));
    EXPECT_TRUE(find("ResultLayer"));
    EXPECT_EQ(board(), "0,0,0 finished");
    ASSERT_TRUE(load("next.json"));
    EXPECT_FALSE(find("ResultLayer"));
    EXPECT_EQ(board(), "0,1,0");
}

TEST_F(ResultScript, NextStageAfterThePacksLastSingleWrapsToItsFirstChapter) {
    // A copy of the assets whose free pack holds two singles: the 5 x 5 first, the 3 x 3 plus last.
    const std::filesystem::path shipped = PEGLOOM_SOURCE_DIR "/assets";
    const std::filesystem::path assets = work_.path + "assets";
    std::filesystem::create_directories(assets / "pic");
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "pic")
            std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
    for (const char* pack : {"animal", "symbol", "food"})
        std::filesystem::create_symlink(shipped / "pic" / pack, assets / "pic" / pack);
    for (const char* kind : {"pic-", "res-"}) {
        std::filesystem::create_symlink(shipped / "pic" / (std::string(kind) + "0-1.pbm"),
                                        assets / "pic" / (std::string(kind) + "0-0.pbm"));
        std::filesystem::create_symlink(shipped / "pic" / (std::string(kind) + "0-0.pbm"),
                                        assets / "pic" / (std::string(kind) + "0-1.pbm"));
    }
    std::filesystem::create_symlink(shipped / "pic" / "puzzle-0-1.png", assets / "pic" / "puzzle-0-0.png");
    std::filesystem::create_symlink(shipped / "pic" / "puzzle-0-0.png", assets / "pic" / "puzzle-0-1.png");

    const Run result = run("0,1,0",
                           std::string(kPastCountdown) + solveByHints(3) + kPastCompletion + tap(kNextStage) +
                               "wait 1\ndump next.json\n",
                           assets.string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("next.json"));
    EXPECT_EQ(board(), "0,0,0");
    EXPECT_EQ((*find("MainGame"))["boardWidth"].GetInt(), 5);
}

TEST_F(ResultScript, NextStageAfterAPieceOpensTheNextPieceOfTheSameChapter) {
    const Run result = run("0,17,2", std::string(kPastCountdown) + solveByHints(12) + kPastCompletion +
                                         "dump result.json\n" + tap(kNextStage) + "wait 1\ndump next.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("result.json"));
    EXPECT_EQ(board(), "0,17,2 finished");
    ASSERT_TRUE(load("next.json"));
    EXPECT_EQ(board(), "0,17,3");
    EXPECT_TRUE(storedFlag("SubChapterPassedKey_atLevel_0_chap_17_sub_2"));
    EXPECT_FALSE(storedFlag("SubChapterPassedKey_atLevel_0_chap_17_sub_3"));
    // The mask drops the low four bits and keeps bits 4 to 7; 0x40 then means that bit 6 is set
    // and bits 4, 5 and 7 are clear.
    EXPECT_EQ(stored("SAVE_PUZZLE_0_17") & 0xF0, 0x40);
}

TEST_F(ResultScript, RetryPassesThroughTheWhiteInterstitialAndRebuildsTheSamePuzzle) {
    const Run result =
        run("0,2,0", std::string(kPastCountdown) + solveByHints(5) + kPastCompletion + tap(kRetry) +
                         "wait 0.5\ndump between.json\nwait 2.5\ndump again.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("between.json"));
    EXPECT_TRUE(find("Preload"));
    EXPECT_FALSE(find("MainGame"));
    ASSERT_TRUE(load("again.json"));
    EXPECT_EQ(board(), "0,2,0");
    EXPECT_FALSE(find("ResultLayer"));
}

TEST_F(ResultScript, TheMenuButtonAsksForTheMainMenu) {
    const Run result = run("0,0,0", std::string(kPastCountdown) + solveByHints(3) + kPastCompletion +
                                        tap(kBackToMenu) + "wait 1\ndump menu.json\nlog run.log\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("menu.json"));
    // The main menu replaces the board (a build without one only logs the request).
    const bool menuShown = !find("MainGame");
    const bool asked =
        readWholeFile(work_.path + "run.log").find("scene 3 is not there") != std::string::npos;
    EXPECT_TRUE(menuShown || asked);
}

TEST_F(ResultScript, ARestartWithTheSameDataKeepsTheFirstRecordTheFlagsAndTheStatusTable) {
    // First solve after about 2 s of play, the second after about 5 s.
    Run result = run("0,0,0", std::string(kPastCountdown) + "wait 2\n" + solveByHints(3) + kPastCompletion);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Read before the second run can touch it. A missing record would be -1 and fail the lower
    // limit; the upper one leaves room for the taps and rounding.
    const int record = stored("Record_atLevel_0_chap_0_sub_0");
    EXPECT_GE(record, 2);
    EXPECT_LE(record, 3);
    // 3 s slower than the first solve, with the same data folder. The record has to stay as it
    // was.
    result = run("0,0,0", std::string(kPastCountdown) + "wait 5\n" + solveByHints(3) + kPastCompletion);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(stored("Record_atLevel_0_chap_0_sub_0"), record);
    EXPECT_TRUE(storedFlag("PassedKey_atLevel_0_chapter_0"));
    EXPECT_TRUE(storedFlag("UnlockKey_atLevel_0_chapter_1"));
    EXPECT_EQ(stored("SAVE_PUZZLE_0_0"), 2);
    // The next chapter's entry has to exist as well: -1, the value for a missing key, would fail
    // here.
    EXPECT_GE(stored("SAVE_PUZZLE_0_1"), 1);
}

}  // namespace
