// Solve times the service never answered for: kept in the store, sent again once at the next
// chance, and forgotten once the service has accepted or refused them.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "leaderboard/UnsentScores.h"
#include "tests/leaderboard/LeaderboardFixture.h"
#include "tests/support/RefusingPort.h"

namespace leaderboard_testing {
namespace {

using Corvane::UnsentScores;
using Entry = UnsentScores::Entry;

class LeaderboardUnsentScoresTest : public LeaderboardFixture {
protected:
    void SetUp() override {
        LeaderboardFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(refusing_.open());
    }
    engine::RefPtr<LeaderboardHelper> registered() {
        store().setString("leaderboard_game", "pegloom");
        store().setString("leaderboard_devicename", "k1");
        return restart("pegloom");
    }
    // Runs the main-thread queue for `steps` times 5 ms, or until `done`.
    static void run(
        int steps, const std::function<bool()>& done = [] { return false; }) {
        for (int i = 0; i < steps && !done(); ++i) {
            engine::MainThreadQueue::shared().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // What the service has seen once it has seen `count` requests (10 s at most) and the
    // completions have run, so a request too many would show.
    std::vector<SeenRequest> awaitSeen(size_t count) {
        run(2000, [&] { return service_.seen().size() >= count; });
        run(40);
        return service_.seen();
    }

    testing_support::RefusingPort refusing_;
};

TEST_F(LeaderboardUnsentScoresTest, ATimeWithNoAnswerIsKeptAndSentOnceAtTheNextChance) {
    auto client = registered();
    setRoot(refusing_.root());
    client->submitScore("p0_c1_s0", 42, nullptr, "", false, "");
    EXPECT_EQ(awaitOne().code, Corvane::kServiceNoResponse);
    EXPECT_EQ(UnsentScores::read(), (std::vector<Entry>{{"p0_c1_s0", 42, false}}));
    EXPECT_NE(committedText(UnsentScores::kKey).find("p0_c1_s0"), std::string::npos) << "kept on disk";

    // The next launch, with the service back: sent once, without any notification.
    setRoot(service_.root());
    service_.answer("/leaderboard/score2.php", 200,
                    R"({"data":{"game":"pegloom","displayname":"Ann","devicename":"k1"}})");
    auto next = restart("pegloom");
    next->resendUnsentScores();
    next->resendUnsentScores();  // still on its way: not sent twice
    auto seen = awaitSeen(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body,
              "game=pegloom&leaderboard=p0_c1_s0&score=42&user=k1&highToLow=0&platform=android&"
              "device=&event_id=");
    EXPECT_EQ(posted_.size(), 1u) << "a resend posts nothing";
    EXPECT_EQ(UnsentScores::read(), std::vector<Entry>{});
    next->resendUnsentScores();
    run(40);
    EXPECT_EQ(service_.seen().size(), 1u) << "accepted: never sent again";
}

TEST_F(LeaderboardUnsentScoresTest, ARefusalForgetsTheTimeAndSilenceKeepsIt) {
    UnsentScores::keep({"a", 10, false});
    UnsentScores::keep({"b", 20, false});
    auto client = registered();
    setRoot(refusing_.root());
    client->resendUnsentScores();
    run(2000, [&] {
        return std::count_if(log_.lines.begin(), log_.lines.end(), [](const std::string& line) {
                   return line.rfind("resent a kept score : -", 0) == 0;
               }) == 2;
    });
    EXPECT_EQ(UnsentScores::read().size(), 2u) << "no answer: both kept";

    setRoot(service_.root());  // answers 404 until told otherwise
    client->resendUnsentScores();
    EXPECT_EQ(awaitSeen(2).size(), 2u);
    EXPECT_EQ(UnsentScores::read(), std::vector<Entry>{});
}

TEST_F(LeaderboardUnsentScoresTest, NothingIsSentForAnUnregisteredPlayerOrAnAnsweredSubmission) {
    UnsentScores::keep({"a", 10, false});
    restart("pegloom")->resendUnsentScores();  // unregistered
    auto client = registered();
    service_.answer("/leaderboard/score2.php", 500, "");
    client->submitScore("b", 5, nullptr, "", false, "");
    EXPECT_EQ(awaitOne().code, Corvane::kServiceRejected);
    EXPECT_EQ(UnsentScores::read(), (std::vector<Entry>{{"a", 10, false}})) << "a refusal is not kept";
    EXPECT_EQ(service_.seen().size(), 1u);
}

TEST(UnsentScores, OneEntryABoardTheBetterTimeWinningAndTheStoreBounded) {
    TemporaryDirectory data;
    engine::FileUtils::shared().setWritablePath(data.path);
    UnsentScores::keep({"a", 30, false});
    UnsentScores::keep({"a", 40, false});  // worse
    UnsentScores::keep({"b", 5, true});
    UnsentScores::keep({"b", 7, true});    // better when high scores win
    UnsentScores::keep({"a", 20, false});  // better, and now the newest
    UnsentScores::keep({"bad\tname", 1, false});
    EXPECT_EQ(UnsentScores::read(), (std::vector<Entry>{{"b", 7, true}, {"a", 20, false}}));
    UnsentScores::drop({"a", 30, false});  // no longer the kept one
    EXPECT_EQ(UnsentScores::read().size(), 2u);

    for (size_t i = 0; i < UnsentScores::kMaxEntries + 5; ++i)
        UnsentScores::keep({"c" + std::to_string(i), 1, false});
    const auto kept = UnsentScores::read();
    ASSERT_EQ(kept.size(), UnsentScores::kMaxEntries);
    EXPECT_EQ(kept.front().board, "c5") << "the oldest went first";

    // A damaged value: the lines that read are kept.
    engine::KeyValueStore::shared().setString(UnsentScores::kKey,
                                              "x\t1\t0\ngarbage\ny\t-3\t0\nz\t99999999999\t1\nw\t2\t1");
    EXPECT_EQ(UnsentScores::read(), (std::vector<Entry>{{"x", 1, false}, {"w", 2, true}}));
    engine::FileUtils::shared().setWritablePath("");
}

}  // namespace
}  // namespace leaderboard_testing
