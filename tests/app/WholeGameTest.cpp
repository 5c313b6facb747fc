// End-to-end: the real program from launch, driven by input scripts through splash, loading, the
// main menu, the selection screen, a board, its result popup and back; the settings' sound switch
// and language choices across restarts; the tutorial's pages. Dumps, the log and the store tell
// what happened; every run of a test shares one data directory, as launches on a device do.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PropertyList.h"
#include "gameplay/BoardGeometry.h"
#include "menus/PLSelectionMenu.h"
#include "tests/support/HeadlessScript.h"
#include "tests/support/SceneDump.h"

namespace {

using Json = rapidjson::Value;
using engine::Vec2;
using testing_support::solveByHints;
using testing_support::tap;

// The default window is 1638 x 1024 design units.
const Vec2 kCentre(819, 512);
// kCentre is half of this, 1638 / 2 = 819 and 1024 / 2 = 512, so the two change together.
const engine::Size kVisible(1638, 1024);

// Splash (4 s), loading (at least 2 s and its fade), then the main menu's grow-ins.
const char* const kToMainMenu = "wait 8\n";
// Main menu buttons, from the centre.
const Vec2 kPuzzleButton = kCentre + Vec2(-126, 54);
const Vec2 kTutorialButton = kCentre + Vec2(134, 46);
const Vec2 kSettingsButton = kCentre + Vec2(-123, -173);
// The settings panel: the sound switch, the language button and the choices once slid in.
const Vec2 kSoundSwitch(kCentre.x - kVisible.width / 4 - 20, 195);
const Vec2 kLanguageButton(774, 164);
// Languages 1 to 4 form a two by two grid: odd numbers share a column, 1 and 2 share a row.
// Language 3 gives x = 1638 / 3 = 546 and y = 147.5; language 4 has the same y with x = 1092.
Vec2 languageChoice(int language) {
    const float x = language % 2 == 1 ? kVisible.width / 3 : kVisible.width * 2 / 3;
    return {x, language <= 2 ? 262.5f : 147.5f};
}
// The tutorial's buttons.
const Vec2 kTutorialNext(kCentre.x + 200, 950);
const Vec2 kTutorialHome(kCentre.x, 950);
const Vec2 kTutorialBack(kCentre.x - 200, 950);
// The result popup's menu button.
const Vec2 kResultMenu(kCentre.x - 150, kCentre.y - 100);

// The centre of a chapter's box on the selection screen's first page.
Vec2 boxCentre(int chapter) {
    const float s = PLSelectionMenu::gridSpacing(kVisible);
    const Vec2 origin = PLSelectionMenu::gridOrigin(kVisible);
    return {origin.x + static_cast<float>(chapter % 3) * s,
            kVisible.height - origin.y - static_cast<float>(chapter / 3) * s};
}

// Searches depth first, testing a node before its branches and "children" before "incoming"; the
// first match in that order wins. The result points into the dump, so it must not be used after
// load() parses another one. A value that is no object, such as null, yields nullptr.
const Json* findBy(const Json& node, const std::function<bool(const Json&)>& matches) {
    if (!node.IsObject()) return nullptr;
    if (matches(node)) return &node;
    for (const char* branch : {"children", "incoming"}) {
        if (!node.HasMember(branch)) continue;
        const Json& value = node[branch];
        if (value.IsArray()) {
            for (const Json& child : value.GetArray())
                if (const Json* found = findBy(child, matches)) return found;
        } else if (const Json* found = findBy(value, matches)) {
            return found;
        }
    }
    return nullptr;
}

class WholeGame : public testing_support::HeadlessScriptFixture {
protected:
    // text() reads the dictionaries in the test's own process, so FileUtils needs the asset folder
    // here.
    void SetUp() override { engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"}); }

    // One launch with the test's data directory; fails the test when the program does not end well.
    void launch(const std::string& script) {
        const testing_support::ProcessResult result = runScript(script);
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }

    // ---- the dump ----
    const Json* findClass(const std::string& name) const {
        return findBy(dump_["scene"], [&](const Json& node) { return name == node["class"].GetString(); });
    }
    // The screen on show: the class of the running scene's layer (or of the incoming one).
    std::string screen() const {
        const Json* layer = findBy(dump_["scene"], [](const Json& node) {
            return node.HasMember("tag") && node["tag"].GetInt() == 100;
        });
        return layer ? layer->operator[]("class").GetString() : "none";
    }
    // The tutorial's page text.
    std::string tutorialText() const {
        const Json* box = findBy(dump_["scene"], [](const Json& node) {
            return node.HasMember("tag") && node["tag"].GetInt() == 1002 &&
                   std::string(node["class"].GetString()) == "Node";
        });
        if (!box) return "";
        const Json* label = findBy(
            *box, [](const Json& node) { return std::string(node["class"].GetString()) == "LabelTTF"; });
        return label ? label->operator[]("text").GetString() : "";
    }
    unsigned soundSwitchIndex() const {
        const Json* toggle = findClass("MenuItemToggle");
        return toggle ? toggle->operator[]("selectedIndex").GetUint() : 99;
    }
    // "lock", "open" or "picture": what chapter box `chapter` shows.
    std::string look(int chapter) const {
        const Json* inner = findClass("PieceMenu");
        if (!inner || static_cast<rapidjson::SizeType>(chapter) >= (*inner)["children"].Size()) return "?";
        return testing_support::chapterBoxLook(
            (*inner)["children"][static_cast<rapidjson::SizeType>(chapter)]);
    }
    static std::string text(const char* file, const char* key) {
        engine::ValueMap texts = engine::FileUtils::shared().dictionaryFromFile(file);
        return texts.count(key) ? texts[key].asString() : "";
    }
};

TEST_F(WholeGame, FromLaunchThroughAPuzzleAndBackAndASecondLaunchSeesTheSolve) {
    // Chapter 0 of the free pack is a 3 x 3 plus: a hint on each hole of the diagonal solves it.
    std::string script = std::string(kToMainMenu) + "dump menu.json\n" + tap(kPuzzleButton) +
                         "wait 3\ndump selection.json\n" + tap(boxCentre(0)) + "wait 4.5\ndump board.json\n";
    script += solveByHints(3) + "wait 10\ndump result.json\n" + tap(kResultMenu) + "wait 2\ndump back.json\n";
    launch(script);

    const struct {
        const char* dump;
        const char* screen;
    } screens[] = {{"menu.json", "MainMenu"},
                   {"selection.json", "Selection"},
                   {"board.json", "MainGame"},
                   {"result.json", "MainGame"},
                   {"back.json", "MainMenu"}};
    for (const auto& shown : screens) {
        SCOPED_TRACE(shown.dump);
        ASSERT_TRUE(load(shown.dump)) << shown.dump;
        EXPECT_EQ(screen(), shown.screen);
    }
    ASSERT_TRUE(load("result.json"));
    EXPECT_TRUE(findClass("ResultLayer"));

    launch(std::string(kToMainMenu) + tap(kPuzzleButton) + "wait 3\ndump again.json\n");
    ASSERT_TRUE(load("again.json"));
    EXPECT_EQ(screen(), "Selection");
    EXPECT_EQ(look(0), "picture");
    EXPECT_EQ(look(1), "open");
    EXPECT_EQ(look(2), "lock");
}

TEST_F(WholeGame, TheSoundSwitchMutesAndARestartKeepsIt) {
    launch(std::string(kToMainMenu) + tap(kSettingsButton) + "wait 1\n" + tap(kSoundSwitch) +
           "wait 0.5\ndump off.json\n");
    ASSERT_TRUE(load("off.json"));
    EXPECT_EQ(soundSwitchIndex(), 1u);
    EXPECT_FALSE(engine::KeyValueStore(data_.path + "pegloom.sqlite").getBool("SoundOnKey", true));

    launch(std::string(kToMainMenu) + tap(kSettingsButton) + "wait 1\ndump again.json\n" + tap(kSoundSwitch) +
           "wait 0.5\ndump on.json\n");
    ASSERT_TRUE(load("again.json"));
    EXPECT_EQ(soundSwitchIndex(), 1u);
    ASSERT_TRUE(load("on.json"));
    EXPECT_EQ(soundSwitchIndex(), 0u);
}

TEST_F(WholeGame, EachLanguageChoiceSpeaksOnTheNextScreenAndSurvivesARestart) {
    const struct {
        int language;
        const char* texts;
    } languages[] = {{3, "text_th.plist"}, {4, "text_id.plist"}, {2, "text_en.plist"}, {1, "text_en.plist"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        const std::string expected = text(language.texts, "tutorial_1");
        ASSERT_FALSE(expected.empty());
        launch(std::string(kToMainMenu) + tap(kSettingsButton) + "wait 1\n" + tap(kLanguageButton) +
               "wait 0.5\n" + tap(languageChoice(language.language)) + "wait 2\ndump menu.json\n" +
               tap(kTutorialButton) + "wait 3\ndump tutorial.json\n");
        ASSERT_TRUE(load("menu.json"));
        EXPECT_EQ(screen(), "MainMenu");
        ASSERT_TRUE(load("tutorial.json"));
        EXPECT_EQ(tutorialText(), expected);

        launch(std::string(kToMainMenu) + tap(kTutorialButton) + "wait 3\ndump again.json\n" +
               tap(kTutorialHome) + "wait 1\n" + tap(kSettingsButton) + "wait 1\ndump settings.json\n");
        ASSERT_TRUE(load("again.json"));
        EXPECT_EQ(tutorialText(), expected);
        ASSERT_TRUE(load("settings.json"));
        const std::string postfix[] = {"en", "my", "th", "id"};
        const Json* button = findBy(dump_["scene"], [](const Json& node) {
            return node.HasMember("tag") && node["tag"].GetInt() == 1004;
        });
        ASSERT_TRUE(button);
        std::string normal;
        for (const Json& child : (*button)["children"].GetArray())
            if (child["visible"].GetBool() && child.HasMember("frame")) normal = child["frame"].GetString();
        EXPECT_EQ(normal, "button-lang" + postfix[language.language - 1] + "-a.png");
    }
}

TEST_F(WholeGame, TheTutorialsSixPagesForwardAndBackAndHome) {
    std::string script = std::string(kToMainMenu) + tap(kTutorialButton) + "wait 3\ndump page1.json\n";
    for (int page = 2; page <= 6; ++page)
        script += tap(kTutorialNext) + "wait 2\ndump page" + std::to_string(page) + ".json\n";
    // Next on the last page is hidden: nothing changes.
    script += tap(kTutorialNext) + "wait 2\ndump still6.json\n";
    for (int page = 5; page >= 1; --page)
        script += tap(kTutorialBack) + "wait 2\ndump back" + std::to_string(page) + ".json\n";
    script +=
        tap(kTutorialBack) + "wait 2\ndump still1.json\n" + tap(kTutorialHome) + "wait 1\ndump home.json\n";
    launch(script);

    const auto expectPage = [&](const std::string& dump, int page) {
        SCOPED_TRACE(dump);
        ASSERT_TRUE(load(dump)) << dump;
        EXPECT_EQ(screen(), "Tutorial");
        EXPECT_EQ(tutorialText(), text("text_en.plist", ("tutorial_" + std::to_string(page)).c_str()));
    };
    for (int page = 1; page <= 6; ++page) expectPage("page" + std::to_string(page) + ".json", page);
    expectPage("still6.json", 6);
    for (int page = 5; page >= 1; --page) expectPage("back" + std::to_string(page) + ".json", page);
    expectPage("still1.json", 1);
    ASSERT_TRUE(load("home.json"));
    EXPECT_EQ(screen(), "MainMenu");
}

// Every screen, in every language: a picture with words that the language's dictionary
// translates never shows in English, and the translated pictures do show.
TEST_F(WholeGame, EveryScreenShowsThePicturesWithWordsOfItsLanguage) {
    const struct {
        int language;
        const char* texts;
    } languages[] = {{1, "text_en.plist"}, {2, "text_en.plist"}, {3, "text_th.plist"}, {4, "text_id.plist"}};
    // The whole walk: main menu, settings, selection, a board, the result, the log-in popup, and
    // the tutorial's six pages.
    std::string walk = std::string(kToMainMenu) + "dump s-menu.json\n" + tap(kSettingsButton) +
                       "wait 1\ndump s-settings.json\n" + tap({kCentre.x, 700}) + "wait 1\n" +
                       tap(kPuzzleButton) + "wait 3\ndump s-selection.json\n" + tap(boxCentre(0)) +
                       "wait 4.5\ndump s-board.json\n";
    const float scale = BoardGeometry::scaleFor(3);
    const Vec2 hintTool(kCentre.x - 12, kCentre.y - 318);
    for (int i = 0; i < 3; ++i)
        walk += tap(hintTool) + tap(BoardGeometry::holePosition(kCentre, scale, i, i));
    walk += "wait 10\ndump s-result.json\n" + tap({kCentre.x * 1.5f, kCentre.y - 324}) +
            "wait 0.6\ndump s-login.json\n";
    std::string tutorial = std::string(kToMainMenu) + tap(kTutorialButton) + "wait 3\ndump t-1.json\n";
    for (int page = 2; page <= 6; ++page)
        tutorial += tap(kTutorialNext) + "wait 2\ndump t-" + std::to_string(page) + ".json\n";
    const std::vector<std::string> dumps = {
        "s-menu.json", "s-settings.json", "s-selection.json", "s-board.json", "s-result.json", "s-login.json",
        "t-1.json",    "t-2.json",        "t-3.json",         "t-4.json",     "t-5.json",      "t-6.json"};

    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        {
            engine::KeyValueStore store(data_.path + "pegloom.sqlite");
            store.setInteger("LanguageKey", language.language);
            store.flush();
        }
        launch(walk);
        launch(tutorial);
        // Picture name -> the language's own, for the pictures it translates.
        std::map<std::string, std::string> translated;
        for (const auto& [key, value] : engine::FileUtils::shared().dictionaryFromFile(language.texts)) {
            const bool picture = key.size() > 4 && (key.compare(key.size() - 4, 4, ".png") == 0 ||
                                                    key.compare(key.size() - 4, 4, ".jpg") == 0);
            if (picture && value.asString() != key) translated[key] = value.asString();
        }
        if (language.language >= 3) {
            EXPECT_GE(translated.size(), 11u) << "every picture with words has its translation";
        }
        std::set<std::string> shown;
        for (const std::string& dump : dumps) {
            SCOPED_TRACE(dump);
            load(dump);
            findBy(dump_["scene"], [&](const Json& node) {
                if (!node.HasMember("frame") || !node["frame"].IsString()) return false;
                if (node.HasMember("visible") && !node["visible"].GetBool()) return false;
                std::string frame = node["frame"].GetString();
                frame = frame.substr(frame.find_last_of('/') + 1);  // a picture file's path
                EXPECT_EQ(translated.count(frame), 0u) << frame << " shows in English";
                for (const auto& [english, own] : translated)
                    if (frame == own) shown.insert(english);
                return false;
            });
        }
        for (const char* picture : {"puzzle_text.png", "title_puzzleselection.png", "button_next_stage.png",
                                    "button_go.png", "title_leaderboard.png", "tutorial_bg.jpg"}) {
            if (translated.count(picture)) {
                EXPECT_EQ(shown.count(picture), 1u) << picture << " never showed in its translation";
            }
        }
    }
}

}  // namespace
