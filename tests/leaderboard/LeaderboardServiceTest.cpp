// The client against the real `pegloom-services` on loopback with a fresh store: registration,
// later submissions as that player with the best time kept, the top five, a rank, an event's
// progress, a restart keeping the registration and another game id clearing it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/leaderboard/LeaderboardFixture.h"
#include "tests/support/ServicesProcess.h"

namespace leaderboard_testing {
namespace {

using Corvane::EventProgress;
using Corvane::Rank;

constexpr const char* kBoard = "free 1";

struct Entry {
    std::string name;
    int score;
};

class LeaderboardServiceTest : public LeaderboardFixture {
protected:
    void SetUp() override {
        LeaderboardFixture::SetUp();
        if (!testing_support::ServicesProcess::built())
            GTEST_SKIP() << "pegloom-services is not part of this build";
        services_ = std::make_unique<testing_support::ServicesProcess>();
        ASSERT_TRUE(services_->running());
        setRoot(services_->root());
    }

    // The code of the one notification `call` ends in; its data in `data`.
    Corvane::eErrorCode request(const std::function<void()>& call,
                                engine::RefPtr<engine::Ref>* data = nullptr) {
        size_t before = posted_.size();
        call();
        const auto& all = awaitPosted(before + 1);
        if (all.size() != before + 1) return Corvane::kServiceNoResponse;
        if (data) *data = all.back().data;
        return all.back().code;
    }

    // A new player on this device: the stored registration is emptied first, as on a new install.
    engine::RefPtr<LeaderboardHelper> registerPlayer(const char* name, int score, const char* eventId = "") {
        store().setString("leaderboard_devicename", "");
        store().setString("leaderboard_displayname", "");
        auto client = restart("pegloom");
        EXPECT_EQ(client->getDeviceName(), "");
        EXPECT_EQ(request([&] { client->submitScore(kBoard, score, name, "", false, eventId); }),
                  Corvane::kServiceSuccess)
            << name;
        return client;
    }

    std::vector<Entry> best(int count, const char* eventId = "") {
        engine::RefPtr<engine::Ref> data;
        EXPECT_EQ(request([&] { helper()->getHighScore(kBoard, count, false, "", eventId); }, &data),
                  Corvane::kServiceSuccess);
        std::vector<Entry> entries;
        auto* array = dynamic_cast<engine::RefArray*>(data.get());
        if (!array) return entries;
        for (size_t i = 0; i < array->count(); ++i) {
            auto* rank = array->objectAtIndexAs<Rank>(i);
            EXPECT_EQ(rank->rank, static_cast<int>(i) + 1);
            entries.push_back({rank->name, rank->score});
        }
        return entries;
    }

    std::unique_ptr<testing_support::ServicesProcess> services_;
};

bool operator==(const Entry& a, const Entry& b) {
    return a.name == b.name && a.score == b.score;
}
void PrintTo(const Entry& e, std::ostream* out) {
    *out << e.name << " " << e.score;
}

TEST_F(LeaderboardServiceTest, PlayersRegisterSubmitAndRank) {
    // Registration: the service assigns an unguessable key and keeps the name.
    ASSERT_EQ(request([&] { helper()->submitScore(kBoard, 120, "Ann Lee", "ann@example.org", false, ""); }),
              Corvane::kServiceSuccess);
    const std::string annKey = helper()->getDeviceName();
    EXPECT_EQ(annKey.size(), 32u) << annKey;
    EXPECT_EQ(annKey.find_first_not_of("0123456789abcdef"), std::string::npos) << annKey;
    EXPECT_EQ(helper()->getDisplayName(), "Ann Lee");
    EXPECT_EQ(helper()->getGame(), "pegloom");

    // Later submissions go out as Ann: a worse time changes nothing, a better one replaces it.
    ASSERT_EQ(request([&] { helper()->submitScore(kBoard, 150, "Ignored", "", false, ""); }),
              Corvane::kServiceSuccess);
    EXPECT_EQ(helper()->getDeviceName(), annKey);
    EXPECT_EQ(best(5), (std::vector<Entry>{{"Ann Lee", 120}}));
    ASSERT_EQ(request([&] { helper()->submitScore(kBoard, 90, nullptr, nullptr, false, ""); }),
              Corvane::kServiceSuccess);
    EXPECT_EQ(best(5), (std::vector<Entry>{{"Ann Lee", 90}}));

    // Five more players; ties keep the earlier submission first.
    std::vector<engine::RefPtr<LeaderboardHelper>> others;
    for (auto [name, score] :
         {std::pair<const char*, int>{"Bo", 60}, {"Cy", 200}, {"Di", 90}, {"Ed", 45}, {"Flo", 300}}) {
        others.push_back(registerPlayer(name, score));
        EXPECT_NE(others.back()->getDeviceName(), annKey);
    }
    EXPECT_EQ(best(5),
              (std::vector<Entry>{{"Ed", 45}, {"Bo", 60}, {"Ann Lee", 90}, {"Di", 90}, {"Cy", 200}}));
    EXPECT_EQ(best(100).size(), 6u);

    // Rank = 1 + the entries strictly better.
    struct RankCase {
        int score;
        int rank;
    };
    for (RankCase c : {RankCase{10, 1}, {45, 1}, {90, 3}, {91, 5}, {1000, 7}}) {
        engine::RefPtr<engine::Ref> data;
        ASSERT_EQ(request([&] { helper()->getRank(kBoard, c.score, false, ""); }, &data),
                  Corvane::kServiceSuccess);
        auto* rank = dynamic_cast<Rank*>(data.get());
        ASSERT_NE(rank, nullptr);
        EXPECT_EQ(rank->rank, c.rank) << c.score;
    }

    // A registered player's own rank in an event.
    ASSERT_EQ(request([&] { others.back()->submitScore(kBoard, 250, nullptr, nullptr, false, "e1"); }),
              Corvane::kServiceSuccess);
    engine::RefPtr<engine::Ref> own;
    ASSERT_EQ(request([&] { others.back()->getRank(kBoard, 250, false, "e1"); }, &own),
              Corvane::kServiceSuccess);
    ASSERT_NE(dynamic_cast<Rank*>(own.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Rank*>(own.get())->rank, 1);

    // The stored registration is the last player's, and a restart reads it back.
    const std::string floKey = others.back()->getDeviceName();
    auto restarted = restart("pegloom");
    EXPECT_EQ(restarted->getDeviceName(), floKey);
    EXPECT_EQ(restarted->getDisplayName(), "Flo");
    ASSERT_EQ(request([&] { restarted->submitScore(kBoard, 30, "Someone Else", "", false, ""); }),
              Corvane::kServiceSuccess);
    EXPECT_EQ(best(2), (std::vector<Entry>{{"Flo", 30}, {"Ed", 45}}));
    EXPECT_EQ(best(100).size(), 6u) << "the restarted client registered a new player";

    // Another game's client starts unregistered.
    auto other = restart("othergame");
    EXPECT_EQ(other->getDeviceName(), "");
    EXPECT_EQ(other->getDisplayName(), "");
}

TEST_F(LeaderboardServiceTest, EventProgressCountsTheEventsEntries) {
    registerPlayer("Ann", 100, "e1");
    registerPlayer("Bo", 50, "e1");
    registerPlayer("Cy", 70, "e2");

    struct ProgressCase {
        const char* event;
        int total;
        int sum;
    };
    for (ProgressCase c : {ProgressCase{"e1", 2, 150}, {"e2", 1, 70}, {"e3", 0, 0}}) {
        engine::RefPtr<engine::Ref> data;
        ASSERT_EQ(request([&] { helper()->getMassiveEventProgress(kBoard, c.event); }, &data),
                  Corvane::kServiceSuccess);
        auto* progress = dynamic_cast<EventProgress*>(data.get());
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->total, c.total) << c.event;
        EXPECT_EQ(progress->sum, c.sum) << c.event;
    }
    EXPECT_EQ(best(5, "e1"), (std::vector<Entry>{{"Bo", 50}, {"Ann", 100}}));
}

TEST_F(LeaderboardServiceTest, BadInputIsRefusedAndStopsCleanly) {
    // A display name too long to register under: code 2, nothing stored.
    std::string longName(120, 'a');
    EXPECT_EQ(request([&] { helper()->submitScore(kBoard, 10, longName.c_str(), "", false, ""); }),
              Corvane::kServiceRejected);
    EXPECT_EQ(helper()->getDeviceName(), "");
    // Social-network requests are not served by this service.
    EXPECT_EQ(request([&] { helper()->getHighScore(kBoard, 5, false, "token", ""); }),
              Corvane::kServiceRejected);
    EXPECT_EQ(request([&] { helper()->submitScoreAndLinkToFacebook(kBoard, 10, "token", false); }),
              Corvane::kServiceRejected);
    // A player key the service never handed out.
    store().setString("leaderboard_game", "pegloom");
    store().setString("leaderboard_devicename", "0123456789abcdef0123456789abcdef");
    auto stranger = restart("pegloom");
    EXPECT_EQ(request([&] { stranger->submitScore(kBoard, 10, "", "", false, ""); }),
              Corvane::kServiceRejected);
    EXPECT_EQ(stranger->getDeviceName(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(best(5), std::vector<Entry>{});
    EXPECT_EQ(services_->stop(), 0) << services_->errorOutput();
}

}  // namespace
}  // namespace leaderboard_testing
