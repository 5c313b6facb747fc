// End-to-end: the real program opens the puzzle selection screen (--scene 6) and is driven by
// input scripts: swipes through the pages, taps on locked, open and four-part boxes, the back
// key, and a solve whose marks show after a restart with the same data. Dumps, the log and the
// store tell what happened.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "menus/PLSelectionMenu.h"
#include "puzzle/PLMapData.h"
#include "tests/support/HeadlessScript.h"
#include "tests/support/SceneDump.h"

namespace {

using Json = rapidjson::Value;
using engine::Vec2;
using testing_support::findClass;
using testing_support::readWholeFile;
using testing_support::scriptLine;
using testing_support::solveByHints;

// The default window is 1638 x 1024 design units.
constexpr float kWidth = 1638;
const Vec2 kCentre(819, 512);
const engine::Size kVisible(kWidth, 1024);
// Below the boxes and clear of the go button: a swipe from here presses nothing.
const Vec2 kLeftFree(300, 150);
const Vec2 kRightFree(1400, 150);
// The category icons stand on y = centre + 255 and are 136 high.
Vec2 categoryIcon(int pack) {
    const float offsets[] = {-210, -70, 70, 210};
    return {kCentre.x + offsets[pack], kCentre.y + 255 + 68};
}
// The centre of a chapter's box while its page is shown.
Vec2 boxCentre(int chapter) {
    const float s = PLSelectionMenu::gridSpacing(kVisible);
    const Vec2 origin = PLSelectionMenu::gridOrigin(kVisible);
    const int onPage = chapter % 9;
    return {origin.x + static_cast<float>(onPage % 3) * s,
            kVisible.height - origin.y - static_cast<float>(onPage / 3) * s};
}
constexpr int kBoxesPerPage = 9;
// The boxes' fade-in and the buttons' growth.
const char* const kScreenShown = "wait 3\n";
// A page snap takes 0.3 s.
const char* const kSnapped = "wait 0.5\n";

// Down at `from`, moves to each x offset, up at the last.
std::string swipe(Vec2 from, const std::vector<float>& offsets) {
    std::string lines = scriptLine("down", from);
    Vec2 to = from;
    for (float offset : offsets) {
        to = Vec2(from.x + offset, from.y);
        lines += scriptLine("move", to);
    }
    return lines + scriptLine("up", to) + kSnapped;
}
std::string turnPages(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += swipe(kRightFree, {-100, -200});
    return lines;
}

class SelectionScript : public testing_support::HeadlessScriptFixture {
protected:
    void SetUp() override { engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"}); }
    using Run = testing_support::ProcessResult;
    Run run(const std::string& script, const std::vector<std::string>& start = {"--scene", "6"}) {
        return runScript(script, start);
    }
    void store(const std::string& key) const {
        engine::KeyValueStore stored(data_.path + "pegloom.sqlite");
        stored.setBool(key, true);
        stored.flush();
    }
    static int pageCount(int pack) {
        return (PLMapData::sharedInstance()->getCount(pack) + kBoxesPerPage - 1) / kBoxesPerPage;
    }
    static int firstFourPart(int pack) {
        const PLMapData* catalogue = PLMapData::sharedInstance();
        for (int i = 0; i < catalogue->getCount(pack); ++i)
            if (catalogue->getSubCount(pack, i) >= 2) return i;
        return -1;
    }

    // ---- the dump ----
    const Json& chapters() const {
        static const Json none(rapidjson::kObjectType);
        const Json* menu = find("PLSelectionMenu");
        return menu ? *menu : none;
    }
    int page() const { return chapters().HasMember("currentPage") ? chapters()["currentPage"].GetInt() : -1; }
    float gridX() const {
        return chapters().HasMember("position") ? chapters()["position"][0].GetFloat() : 1e9f;
    }
    // The box of `chapter`: a child of the grid's inner menu.
    const Json* box(int chapter) const {
        const Json* inner = findClass(chapters(), "PieceMenu");
        if (!inner || static_cast<rapidjson::SizeType>(chapter) >= inner->operator[]("children").Size())
            return nullptr;
        return &(*inner)["children"][static_cast<rapidjson::SizeType>(chapter)];
    }
    // "lock", "open", "picture" or "?" from what a single box shows.
    std::string look(int chapter) const {
        const Json* item = box(chapter);
        return item ? testing_support::chapterBoxLook(*item) : "?";
    }
    // "pack,chapter,piece" of the board in the dump.
    std::string board() const {
        const Json* game = find("MainGame");
        if (!game) return "no board";
        std::ostringstream text;
        text << (*game)["pack"].GetInt() << "," << (*game)["chapter"].GetInt() << ","
             << (*game)["piece"].GetInt();
        return text.str();
    }
    int logged(const std::string& name, const std::string& line) const {
        std::istringstream log(readWholeFile(work_.path + name));
        int count = 0;
        for (std::string text; std::getline(log, text);) count += text == line;
        return count;
    }
};

TEST_F(SelectionScript, SwipesTurnPagesBeyondTheDeadZoneAndTheEndsHoldTheGrid) {
    const int pages = pageCount(0);
    ASSERT_GE(pages, 2);
    const float limit = kWidth / 4;
    std::string script = kScreenShown;
    // The chapter menu's dead zone is 30: a 30-unit swipe stays, a 31-unit one turns.
    script += swipe(kRightFree, {-15, -30}) + "dump d30.json\n";
    script += swipe(kRightFree, {-15, -31}) + "dump d31.json\n";
    // On to the last page, then beyond it.
    script += turnPages(pages - 2);
    script += scriptLine("down", kRightFree) + scriptLine("move", kRightFree + Vec2(-limit + 10, 0)) +
              scriptLine("move", kRightFree + Vec2(-limit - 100, 0)) + "dump beyondLast.json\n" +
              scriptLine("up", kRightFree + Vec2(-limit - 100, 0)) + kSnapped + "dump last.json\n";
    // Back to the first page, then beyond it.
    for (int i = 0; i < pages - 1; ++i) script += swipe(kLeftFree, {100, 200});
    script += scriptLine("down", kLeftFree) + scriptLine("move", kLeftFree + Vec2(limit - 10, 0)) +
              scriptLine("move", kLeftFree + Vec2(limit + 100, 0)) + "dump beyondFirst.json\n" +
              scriptLine("up", kLeftFree + Vec2(limit + 100, 0)) + kSnapped +
              "dump first.json\nlog run.log\n";
    const Run result = run(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    ASSERT_TRUE(load("d30.json"));
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(gridX(), 0);
    ASSERT_TRUE(load("d31.json"));
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(gridX(), -kWidth);
    ASSERT_TRUE(load("beyondLast.json"));
    EXPECT_EQ(page(), pages - 1);
    EXPECT_NEAR(gridX(), -kWidth * static_cast<float>(pages - 1) - limit + 10, 0.01);
    ASSERT_TRUE(load("last.json"));
    EXPECT_EQ(page(), pages - 1);
    EXPECT_EQ(gridX(), -kWidth * static_cast<float>(pages - 1));
    ASSERT_TRUE(load("beyondFirst.json"));
    EXPECT_EQ(page(), 0);
    EXPECT_NEAR(gridX(), limit - 10, 0.01);
    ASSERT_TRUE(load("first.json"));
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(gridX(), 0);
    EXPECT_TRUE(find("Selection"));
    EXPECT_EQ(logged("run.log", "init ....."), 0) << "no swipe started a board";
}

TEST_F(SelectionScript, ALockedBoxIsSelectedButNotStartedAndAnOpenOneStartsTheBoardOnce) {
    const Run result =
        run(std::string(kScreenShown) + scriptLine("tap", boxCentre(1)) + "wait 0.5\ndump locked.json\n" +
            scriptLine("tap", boxCentre(0)) + "wait 0.5\ndump open.json\nlog run.log\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("locked.json"));
    EXPECT_TRUE(find("Selection"));
    EXPECT_EQ(board(), "no board");
    EXPECT_EQ(chapters()["selectedChapter"].GetInt(), 1);
    EXPECT_TRUE((*box(1))["selected"].GetBool());
    EXPECT_EQ(look(1), "lock");
    ASSERT_TRUE(load("open.json"));
    EXPECT_EQ(board(), "0,0,0");
    EXPECT_EQ(logged("run.log", "init ....."), 1);
}

TEST_F(SelectionScript, AQuarterTouchedOnAFourPartBoxOpensThatPiece) {
    const int chapter = firstFourPart(1);
    ASSERT_GE(chapter, 0);
    store("UnlockKey_atLevel_1_chapter_" + std::to_string(chapter));
    // A quarter of a 184-unit box is 46 units from its centre.
    const Run result =
        run(std::string(kScreenShown) + scriptLine("tap", categoryIcon(1)) + kScreenShown +
            turnPages(chapter / kBoxesPerPage) + scriptLine("tap", boxCentre(chapter) + Vec2(46, -46)) +
            "wait 0.5\ndump board.json\nlog run.log\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("board.json"));
    EXPECT_EQ(board(), "1," + std::to_string(chapter) + ",3");
    EXPECT_EQ(logged("run.log", "init ....."), 1);
}

TEST_F(SelectionScript, TheBackKeyAsksForTheMainMenu) {
    const Run result = run(std::string(kScreenShown) + "back\nwait 1\ndump back.json\nlog run.log\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("back.json"));
    // The main menu replaces the screen (a build without one only logs the request).
    if (find("Selection")) {
        EXPECT_EQ(logged("run.log", "scene 3 is not there"), 1);
    } else {
        EXPECT_TRUE(find("MainMenu"));
    }
}

TEST_F(SelectionScript, ASolvedChapterShowsItsPictureAndTheNextItsOpenLockAfterARestart) {
    // Chapter 0 of the free pack is a 3 x 3 plus: a hint on each hole of the diagonal solves it.
    const std::string solve = std::string(kScreenShown) + scriptLine("tap", boxCentre(0)) + "wait 4.5\n" +
                              solveByHints(3) + "wait 10\ndump solved.json\n";
    const Run first = run(solve);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(load("solved.json"));
    ASSERT_TRUE(find("ResultLayer"));

    const Run second = run(std::string(kScreenShown) + "dump again.json\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_TRUE(load("again.json"));
    EXPECT_EQ(look(0), "picture");
    EXPECT_EQ(look(1), "open");
    EXPECT_EQ(look(2), "lock");
}

TEST_F(SelectionScript, TheWheelAndKeysTurnPagesAndEnterStartsTheSelectedBox) {
    ASSERT_GE(pageCount(0), 3);
    const Run result =
        run(std::string(kScreenShown) + "wheel -1\n" + kSnapped + "dump wheel.json\n" + "key page_down\n" +
            kSnapped + "key right\n" + kSnapped + "dump last.json\n" + "key left\nwheel 2\n" + kSnapped +
            "dump first.json\nkey enter\nwait 0.5\n" + "dump board.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("wheel.json"));
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(gridX(), -kWidth);
    ASSERT_TRUE(load("last.json"));
    EXPECT_EQ(page(), 2) << "the last page holds";
    ASSERT_TRUE(load("first.json"));
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(gridX(), 0);
    ASSERT_TRUE(load("board.json"));
    EXPECT_EQ(board(), "0,0,0");
}

TEST_F(SelectionScript, ABoardLeftUnsolvedMarksItsBoxAsInProgress) {
    // A ball on the board of chapter 0, then back to the main menu.
    const Run played = run("wait 4.5\ntap 819 512\nback\nwait 1\n", {"--puzzle", "0,0,0"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const Run result = run(std::string(kScreenShown) + "dump kept.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(load("kept.json"));
    auto marked = [this](int chapter) {
        const Json* item = box(chapter);
        if (!item) return false;
        for (const Json& child : (*item)["children"].GetArray())
            if (child["tag"].GetInt() == PLSelectionMenu::kInProgressTag) return true;
        return false;
    };
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
}

}  // namespace
