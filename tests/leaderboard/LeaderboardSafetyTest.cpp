// What never leaves the client the wrong way: with no service URL nothing is sent; the player
// key, e-mail and token travel only over https or to this machine; the log names none of them.
#include <algorithm>
#include <functional>
#include <string>

#include "tests/leaderboard/LeaderboardFixture.h"

namespace leaderboard_testing {
namespace {

// Checks what the client refuses to send and what it keeps out of its log. A table lists calls
// with the notification each must post and whether it carries private data; two tests run the
// whole table as a registered player, once with no service URL and once with a plain-http root. A
// refusal is posted from within the call, so it is checked without waiting, while a request that
// was sent needs awaitOne() or awaitPosted(). Further tests cover redirects, https, the log's text
// and the buffer getURL() fills.
struct Call {
    const char* what;
    const char* notification;
    // True as well for the rank query with an event id, which adds the player key; without one the
    // same query is not private.
    bool carriesPrivateData;
    std::function<void(LeaderboardHelper&)> call;
};

// Made by a registered player, so the rank query carries the player key.
const Call kCalls[] = {
    {"submit", LeaderboardHelper::kPostScoreNotification, true,
     [](LeaderboardHelper& h) { h.submitScore("b", 42, "Ann Lee", "ann@example.org", false, ""); }},
    {"link", LeaderboardHelper::kPostScoreNotification, true,
     [](LeaderboardHelper& h) { h.submitScoreAndLinkToFacebook("b", 42, "TOKEN123", false); }},
    {"own rank", LeaderboardHelper::kGetRankNotification, true,
     [](LeaderboardHelper& h) { h.getRank("b", 42, false, "e1"); }},
    {"rank", LeaderboardHelper::kGetRankNotification, false,
     [](LeaderboardHelper& h) { h.getRank("b", 42, false, ""); }},
    {"progress", LeaderboardHelper::kGetEventProgressNotification, false,
     [](LeaderboardHelper& h) { h.getMassiveEventProgress("b", "e1"); }},
    {"friends", LeaderboardHelper::kGetHighScoreNotification, true,
     [](LeaderboardHelper& h) { h.getHighScore("b", 5, false, "TOKEN123", ""); }},
    {"best", LeaderboardHelper::kGetHighScoreNotification, false,
     [](LeaderboardHelper& h) { h.getHighScore("b", 5, false, "", ""); }},
};

class LeaderboardSafetyTest : public LeaderboardFixture {
protected:
    engine::RefPtr<LeaderboardHelper> registeredClient() {
        store().setString("leaderboard_game", "pegloom");
        store().setString("leaderboard_devicename", "SECRETKEY");
        store().setString("leaderboard_displayname", "Ann Lee");
        return restart("pegloom");
    }
};

TEST_F(LeaderboardSafetyTest, WithoutAServiceUrlEveryRequestIsRejectedAtOnceWithOneLine) {
    setRoot("");
    auto client = registeredClient();
    // Old contents, to show that getURL() overwrites the buffer even when there is no URL.
    char url[64] = "stale";
    client->getURL(url);
    EXPECT_STREQ(url, "");
    for (const Call& c : kCalls) {
        SCOPED_TRACE(c.what);
        posted_.clear();
        log_.lines.clear();
        c.call(*client);
        ASSERT_EQ(posted_.size(), 1u) << "not posted from within the call";
        EXPECT_EQ(posted_[0].name, c.notification);
        EXPECT_EQ(posted_[0].code, Corvane::kServiceRejected);
        EXPECT_EQ(posted_[0].data.get(), nullptr);
        ASSERT_EQ(log_.lines.size(), 1u);
        EXPECT_NE(log_.lines[0].find("no service URL is set (PEGLOOM_LEADERBOARD_URL)"), std::string::npos);
    }
    // Nothing may be waiting for the main thread either, or a second notification could still
    // follow the refusal.
    EXPECT_EQ(engine::MainThreadQueue::shared().pendingCount(), 0u);
    EXPECT_TRUE(service_.seen().empty());
}

TEST_F(LeaderboardSafetyTest, PrivateDataGoesOnlyOverHttpsOrToThisMachine) {
    // 0.0.0.0 reaches this machine's loopback server, but it is no loopback address, so it stands
    // for a plain-http host elsewhere without anything leaving the machine.
    std::string elsewhere = service_.root();
    elsewhere.replace(elsewhere.find("127.0.0.1"), 9, "0.0.0.0");
    setRoot(elsewhere);
    auto client = registeredClient();
    size_t sent = 0;
    for (const Call& c : kCalls) {
        SCOPED_TRACE(c.what);
        posted_.clear();
        log_.lines.clear();
        c.call(*client);
        if (c.carriesPrivateData) {
            ASSERT_EQ(posted_.size(), 1u) << "not refused from within the call";
            EXPECT_EQ(posted_[0].code, Corvane::kServiceRejected);
            ASSERT_EQ(log_.lines.size(), 1u);
            EXPECT_NE(log_.lines[0].find("only over https or to this machine"), std::string::npos)
                << log_.lines[0];
        } else {
            awaitOne();
            ++sent;
        }
        ASSERT_EQ(service_.seen().size(), sent);
    }
    for (const auto& seen : service_.seen()) {
        EXPECT_EQ(seen.target.find("SECRETKEY"), std::string::npos);
        EXPECT_EQ(seen.body, "");
    }
}

TEST_F(LeaderboardSafetyTest, PrivateRequestsDoNotFollowRedirects) {
    testing_support::LoopbackServer elsewhere;
    elsewhere.server.Post("/leaderboard/score2.php", [&](const httplib::Request&, httplib::Response& res) {
        // A 307 makes a following client repeat the POST with its body, so going along would hand
        // the name and e-mail to the second server.
        res.set_redirect(service_.root() + "/leaderboard/score2.php", 307);
    });
    elsewhere.start();
    setRoot(elsewhere.root());
    // A success is ready at the redirect's target, so a client that followed would report
    // kServiceSuccess instead of the rejection expected below.
    service_.answer("/leaderboard/score2.php", 200,
                    R"({"data":{"game":"pegloom","displayname":"A","devicename":"k"}})");

    helper()->submitScore("b", 1, "Ann", "ann@example.org", false, "");
    EXPECT_EQ(awaitOne().code, Corvane::kServiceRejected);
    EXPECT_TRUE(service_.seen().empty()) << "the redirect carried the submission on";
}

TEST_F(LeaderboardSafetyTest, TheLogNamesNoUrlBodyKeyNameEmailOrToken) {
    service_.answer("/leaderboard/score2.php", 200,
                    R"({"data":{"game":"pegloom","displayname":"Ann Lee","devicename":"SECRETKEY"}})");
    service_.answer("/leaderboard/leaderboard.php", 200, R"({"data":{"rank":"1","score":"42"}})");
    helper()->submitScore("b", 42, "Ann Lee", "ann@example.org", false, "e1");
    // Waits for the registration: the calls after it then go out with the player key, and the null
    // name and e-mail of the next one are accepted.
    awaitPosted(1);
    helper()->submitScore("b", 40, nullptr, nullptr, false, "e1");
    helper()->submitScoreAndLinkToFacebook("b", 40, "TOKEN123", false);
    helper()->getRank("b", 40, false, "e1");
    helper()->getHighScore("b", 5, false, "TOKEN123", "e1");
    awaitPosted(5);
    // No response would mean the service was not reached, and the log would then lack what is
    // written for an answer.
    for (const auto& c : posted_) EXPECT_NE(c.code, Corvane::kServiceNoResponse) << c.name;

    const std::string body =
        R"({"data":{"game":"pegloom","displayname":"Ann Lee","devicename":"SECRETKEY"}})";
    EXPECT_TRUE(logged("respons data " + std::to_string(body.size()) + " bytes"));
    for (const std::string& line : log_.lines) {
        // Name and e-mail are searched for both plain and escaped, as they stand in a request
        // body.
        for (const char* secret :
             {"SECRETKEY", "ann@example.org", "ann%40example.org", "Ann Lee", "Ann%20Lee", "TOKEN123",
              "127.0.0.1", "leaderboard.php", "score2.php", "game="}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

TEST_F(LeaderboardSafetyTest, HttpsIsAllowedForPrivateData) {
    // Nothing listens on port 1, so the request leaves the client and fails with no answer.
    setRoot("https://127.0.0.1:1");
    registeredClient()->submitScore("b", 1, "", "", false, "");
    // A refusal by the client would give kServiceRejected; no response means the https request was
    // let through.
    EXPECT_EQ(awaitOne().code, Corvane::kServiceNoResponse);
}

TEST_F(LeaderboardSafetyTest, GetUrlReportsTheServiceUrlInTheCallersBuffer) {
    // The trailing slash must not lead to a double one before "leaderboard".
    setRoot("http://127.0.0.1:8080/");
    char url[64] = "";
    helper()->getURL(url);
    EXPECT_STREQ(url, "http://127.0.0.1:8080/leaderboard");

    struct {
        char value[12];
        char canary[4];
    } guarded;
    std::fill(guarded.canary, guarded.canary + 4, 'Z');
    helper()->getURL(guarded.value);
    EXPECT_STREQ(guarded.value, "http://127.");
    EXPECT_EQ(std::string(guarded.canary, 4), "ZZZZ");
}

}  // namespace
}  // namespace leaderboard_testing
