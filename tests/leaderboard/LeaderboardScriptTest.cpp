// End-to-end: the real program against the real `pegloom-services` on loopback. A solve, then the
// result popup's leaderboard button: the log-in popup for a new player, whose OK registers and
// shows the time just made; a second solve as that player shows the better time; with the service
// stopped the popups say so, stay without a list and their buttons still work, and the time
// that found no connection goes out when the service is back.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"
#include "gameplay/BoardGeometry.h"
#include "tests/support/HeadlessScript.h"
#include "tests/support/PegloomProcess.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/SceneDump.h"
#include "tests/support/ServicesProcess.h"

namespace {

using Json = rapidjson::Value;
using testing_support::kHintTool;
using testing_support::tap;

const engine::Vec2 kCentre(819, 512);
// The result popup's leaderboard button, the log-in popup's OK, and the back button every
// leaderboard popup has in the top-left corner.
const engine::Vec2 kLeaderboardButton(kCentre.x * 1.5f, kCentre.y - 324);
const engine::Vec2 kOk(kCentre.x, kCentre.y + 70);
const engine::Vec2 kPopupBack(60, 2 * kCentre.y - 60);

// Waits `seconds` into play, then solves the 3 x 3 plus with one hint and waits for the popup.
std::string solvePlusAfter(int seconds) {
    const engine::Vec2 middle = BoardGeometry::holePosition(kCentre, BoardGeometry::scaleFor(3), 1, 1);
    return "wait 4\nwait " + std::to_string(seconds) + "\n" + tap(kHintTool) + tap(middle) + "wait 4\n";
}

class LeaderboardScript : public testing_support::HeadlessScriptFixture {
protected:
    void SetUp() override {
        if (!testing_support::ServicesProcess::built())
            GTEST_SKIP() << "pegloom-services is not part of this build";
        services_ = std::make_unique<testing_support::ServicesProcess>();
        ASSERT_TRUE(services_->running());
        setenv("PEGLOOM_LEADERBOARD_URL", services_->root().c_str(), 1);
        // A name to register under, as if typed before: the runner has no keyboard.
        store([](engine::KeyValueStore& kv) { kv.setString("PlayersNameKey", "Ann Lee"); });
    }
    void TearDown() override { unsetenv("PEGLOOM_LEADERBOARD_URL"); }

    void store(const std::function<void(engine::KeyValueStore&)>& change) {
        engine::KeyValueStore kv(data_.path + "pegloom.sqlite");
        change(kv);
        kv.flush();
    }
    std::string storedText(const std::string& key) {
        return engine::KeyValueStore(data_.path + "pegloom.sqlite").getString(key);
    }

    int run(const std::string& script) {
        const testing_support::ProcessResult result = runScript(script, {"--puzzle", "0,0,0"});
        err_ = result.err;
        return result.exitCode;
    }
    // The rows of the leaderboard popup's list as "name time", or {"no list"}.
    std::vector<std::string> rows() const {
        const Json* popup = find("LeaderboardLayer");
        if (!popup) return {"no popup"};
        const Json* list = nullptr;
        for (const Json& child : (*popup)["children"].GetArray())
            if (child["tag"].GetInt() == 1001) list = &child;
        if (!list) return {"no list"};
        std::vector<std::string> found;
        for (const Json& row : (*list)["children"].GetArray()) {
            std::string name, time;
            for (const Json& part : row["children"].GetArray()) {
                if (part["tag"].GetInt() == 102) name = part["text"].GetString();
                if (part["tag"].GetInt() == 103) time = part["text"].GetString();
            }
            found.push_back(name + " " + time);
        }
        return found;
    }

    // The text of the popup's message line, or "" when it shows none.
    std::string message(const std::string& popupClass) const {
        const Json* popup = find(popupClass);
        if (!popup) return "no popup";
        for (const Json& child : (*popup)["children"].GetArray())
            if (child["tag"].GetInt() == 1010 && child.HasMember("text")) return child["text"].GetString();
        return "";
    }

    std::unique_ptr<testing_support::ServicesProcess> services_;
    std::string err_;
};

TEST_F(LeaderboardScript, ANewPlayerLogsInAndSeesTheTimeJustMade) {
    ASSERT_EQ(run(solvePlusAfter(2) + tap(kLeaderboardButton) + "wait 0.6\ndump login.json\n" + tap(kOk) +
                  "wait 0.6\ndump board.json\n"),
              0)
        << err_;
    ASSERT_TRUE(load("login.json"));
    EXPECT_TRUE(find("LoginLayer"));
    EXPECT_FALSE(find("LeaderboardLayer"));
    ASSERT_TRUE(load("board.json"));
    EXPECT_FALSE(find("LoginLayer"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann Lee 0:00:02"}));
    EXPECT_NE(storedText("leaderboard_devicename"), "");
}

TEST_F(LeaderboardScript, ASecondSolveAsTheRegisteredPlayerShowsTheBetterTime) {
    ASSERT_EQ(run(solvePlusAfter(5) + tap(kLeaderboardButton) + "wait 0.6\n" + tap(kOk) + "wait 0.6\n"), 0)
        << err_;
    ASSERT_NE(storedText("leaderboard_devicename"), "");
    ASSERT_EQ(run(solvePlusAfter(2) + tap(kLeaderboardButton) + "wait 0.6\ndump faster.json\n"), 0) << err_;
    ASSERT_TRUE(load("faster.json"));
    EXPECT_FALSE(find("LoginLayer"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann Lee 0:00:02"}));
    ASSERT_EQ(run(solvePlusAfter(7) + tap(kLeaderboardButton) + "wait 0.6\ndump slower.json\n"), 0) << err_;
    ASSERT_TRUE(load("slower.json"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann Lee 0:00:02"}));
}

TEST_F(LeaderboardScript, WithTheServiceStoppedThePopupsStayWithoutAListAndTheirButtonsWork) {
    services_->stop();
    // Unregistered: OK fails, the log-in popup stays; its back button returns to the result.
    ASSERT_EQ(run(solvePlusAfter(1) + tap(kLeaderboardButton) + "wait 0.6\n" + tap(kOk) +
                  "wait 0.6\ndump refused.json\n" + tap(kPopupBack) + "wait 0.2\ndump back.json\n"),
              0)
        << err_;
    ASSERT_TRUE(load("refused.json"));
    EXPECT_TRUE(find("LoginLayer"));
    EXPECT_EQ(message("LoginLayer"), "No connection to the leaderboard. Your time is kept and sent later.");
    ASSERT_TRUE(load("back.json"));
    EXPECT_FALSE(find("LoginLayer"));
    EXPECT_TRUE(find("ResultLayer"));

    // Registered: the leaderboard popup shows no list; back slides it away.
    store([](engine::KeyValueStore& kv) {
        kv.setString("leaderboard_game", "pegloom");
        kv.setString("leaderboard_devicename", "device-1");
    });
    ASSERT_EQ(run(solvePlusAfter(1) + tap(kLeaderboardButton) + "wait 0.6\ndump empty.json\n" +
                  tap(kPopupBack) + "wait 0.6\ndump closed.json\n"),
              0)
        << err_;
    ASSERT_TRUE(load("empty.json"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"no list"}));
    EXPECT_EQ(message("LeaderboardLayer"),
              "No connection to the leaderboard. Your time is kept and sent later.");
    ASSERT_TRUE(load("closed.json"));
    EXPECT_FALSE(find("LeaderboardLayer"));
    EXPECT_TRUE(find("ResultLayer"));
}

TEST_F(LeaderboardScript, ATimeThatFoundNoConnectionIsSentAtTheNextLaunch) {
    ASSERT_EQ(run(solvePlusAfter(5) + tap(kLeaderboardButton) + "wait 0.6\n" + tap(kOk) + "wait 0.6\n"), 0)
        << err_;
    ASSERT_NE(storedText("leaderboard_devicename"), "");

    // The better time, made offline: kept.
    testing_support::RefusingPort offline;
    ASSERT_NO_FATAL_FAILURE(offline.open());
    setenv("PEGLOOM_LEADERBOARD_URL", offline.root().c_str(), 1);
    ASSERT_EQ(run(solvePlusAfter(2) + tap(kLeaderboardButton) + "wait 0.6\n"), 0) << err_;
    EXPECT_NE(storedText("leaderboard_unsent"), "");

    // Back online: the launch sends it, so a slower solve's list shows the kept time.
    setenv("PEGLOOM_LEADERBOARD_URL", services_->root().c_str(), 1);
    ASSERT_EQ(run(solvePlusAfter(7) + tap(kLeaderboardButton) + "wait 0.6\ndump later.json\n"), 0) << err_;
    ASSERT_TRUE(load("later.json"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann Lee 0:00:02"}));
    EXPECT_EQ(storedText("leaderboard_unsent"), "");
}

}  // namespace
