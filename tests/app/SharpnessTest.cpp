// Every screen, run end to end in the real binary at the default 1280 x 800 window and at
// 2560 x 1600, draws its pictures at no more than 1.25 screen pixels per texel: the density
// variants of the images and atlases keep them sharp. The measure is the "pixelsPerTexel" each
// textured node reports in the dump, which reasons from the frame size in pixels (shots are taken
// at the design size, so a picture could not tell it).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PegloomProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using testing_support::readWholeFile;

constexpr double kMostPixelsPerTexel = 1.25;
const char* const kSizes[] = {"1280x800", "2560x1600"};

// A run of the binary and the script that dumps its screens; "DUMP" stands for each dump's name.
struct ScreenRun {
    const char* what;
    std::vector<std::string> args;
    std::string script;
};

std::string launchScript() {
    // Studio logo fading in and held, publisher logo fading in and held, the loading screen.
    return "wait 0.3\nDUMP\nwait 0.7\nDUMP\nwait 1.5\nDUMP\nwait 0.5\nDUMP\nwait 2\nDUMP\n";
}

std::string boardScript() {
    // The countdown, play, the pause popup (its button hangs from the top right corner), then
    // retry (the middle button of the popup's row) and the white interstitial.
    return "wait 1.2\nDUMP\nwait 3.4\nDUMP\ntap 1630 1015\nwait 1\nDUMP\ntap 819 150\nwait 0.5\nDUMP\n";
}

// One of the docs' picture scripts, dumped wherever it takes a shot.
std::string docsScript(const char* path) {
    std::ifstream in(std::string(PEGLOOM_SOURCE_DIR "/") + path);
    std::stringstream text;
    text << in.rdbuf();
    return std::regex_replace(text.str(), std::regex("(^|\n)shot [^\n]*"), "$1DUMP");
}

std::string selectionScript() {
    // Each pack's first page: the category icons stand 323 units above the middle of the screen.
    std::string script = "wait 3\nDUMP\n";
    for (int offset : {-70, 70, 210})
        script += "tap " + std::to_string(819 + offset) + " 835\nwait 3\nDUMP\n";
    return script;
}

std::string titleScript() {
    // The main menu with its bubble, the settings popup, its language choices, the tutorial's six
    // pages (the rings over the tool buttons are shown enlarged).
    std::string script =
        "wait 8\nDUMP\ntap 696 339\nwait 1\nDUMP\ntap 774 164\nwait 0.5\nDUMP\n"
        "tap 819 700\nwait 1\ntap 953 558\nwait 3\nDUMP\n";
    for (int page = 2; page <= 6; ++page) script += "tap 1019 950\nwait 2\nDUMP\n";
    return script;
}

std::vector<ScreenRun> screenRuns() {
    std::vector<ScreenRun> runs{
        {"launch", {}, launchScript()},
        {"main menu, settings and tutorial", {}, titleScript()},
        {"selection", {"--scene", "6"}, selectionScript()},
        // mid-solve, the explosion and the solved picture
        {"solving 0,14,0", {"--puzzle", "0,14,0"}, docsScript("tests/gameplay/scripts/board-shots.txt")},
        // the result popup and the log-in popup
        {"result 0,7,0", {"--puzzle", "0,7,0"}, docsScript("tests/gameplay/scripts/result-shots.txt")}};
    for (const char* puzzle : {"0,0,0", "0,1,0", "0,7,0", "0,17,1"})
        runs.push_back({puzzle, {"--puzzle", puzzle}, boardScript()});
    return runs;
}

struct Finding {
    int measured = 0;
    std::vector<std::string> soft;  // "frame at N pixels per texel (path)"
};

// Visible nodes only: a hidden branch draws nothing. Transitions hold two trees.
void inspect(const rapidjson::Value& node, const std::string& path, Finding& out) {
    if (!node.IsObject() || (node.HasMember("visible") && !node["visible"].GetBool())) return;
    std::string here = path + "/" + node["class"].GetString();
    if (node.HasMember("tag") && node["tag"].GetInt() != -1)
        here += ":" + std::to_string(node["tag"].GetInt());
    // A single texel is one flat colour, however far it is stretched (the tutorial's veil and bars).
    const bool flat =
        node.HasMember("rect") && node["rect"][2].GetDouble() <= 1 && node["rect"][3].GetDouble() <= 1;
    if (node.HasMember("pixelsPerTexel") && !flat) {
        ++out.measured;
        const double pixels = node["pixelsPerTexel"].GetDouble();
        if (pixels > kMostPixelsPerTexel) {
            const char* shown = node.HasMember("frame")  ? node["frame"].GetString()
                                : node.HasMember("text") ? node["text"].GetString()
                                                         : "";
            out.soft.push_back(std::string(shown) + " at " + std::to_string(pixels) + " (" + here + ")");
        }
    }
    for (const char* branch : {"children", "outgoing", "incoming"}) {
        if (!node.HasMember(branch)) continue;
        const rapidjson::Value& value = node[branch];
        if (value.IsArray()) {
            for (const rapidjson::Value& child : value.GetArray()) inspect(child, here, out);
        } else {
            inspect(value, here, out);
        }
    }
}

TEST(Sharpness, NoScreenDrawsAPictureAtMoreThanAQuarterPixelPerTexelOverOne) {
    for (const char* size : kSizes) {
        for (const ScreenRun& run : screenRuns()) {
            SCOPED_TRACE(std::string(run.what) + " at " + size);
            TemporaryDirectory work, data;
            std::string script = run.script;
            int dumps = 0;
            for (size_t at; (at = script.find("DUMP")) != std::string::npos; ++dumps)
                script.replace(at, 4, "dump " + std::to_string(dumps) + ".json");
            std::vector<std::string> args{"--headless", "--size", size, "--data", data.path, "--script", "-"};
            args.insert(args.end(), run.args.begin(), run.args.end());
            const testing_support::ProcessResult result =
                testing_support::runPegloom(args, work.path, script);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            // A picture that is missing is not soft, it is gone: every variant must load.
            for (const char* failure :
                 {"not found", "outside the sheet", "could not be loaded", "has no frames"})
                EXPECT_EQ(result.err.find(failure), std::string::npos) << failure << " in:\n" << result.err;

            for (int i = 0; i < dumps; ++i) {
                SCOPED_TRACE("dump " + std::to_string(i));
                rapidjson::Document dump;
                dump.Parse(readWholeFile(work.path + std::to_string(i) + ".json").c_str());
                ASSERT_TRUE(dump.IsObject());
                Finding finding;
                inspect(dump["scene"], "", finding);
                EXPECT_GT(finding.measured, 0) << "every screen shows pictures";
                std::string named;
                for (const std::string& soft : finding.soft) named += "\n  " + soft;
                EXPECT_TRUE(finding.soft.empty())
                    << "drawn at more than " << kMostPixelsPerTexel << " screen pixels per texel:" << named;
            }
        }
    }
}

}  // namespace
