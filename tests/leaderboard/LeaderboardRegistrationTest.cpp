// The player's registration: cleared on a fresh install and for another game, stored by the first
// successful submission, kept across a restart of the game.
#include <string>

#include "engine/host/HostCalls.h"
#include "engine/host/RecordingHostBackend.h"
#include "tests/leaderboard/LeaderboardFixture.h"

namespace leaderboard_testing {
namespace {

// Runs a LeaderboardHelper against the fixture's scripted service and compares two copies of the
// registration: the one in memory, read with the client's getters, and the one committed to the
// key-value store. A test seeds the store first and then starts the client with restart() or
// sharedHelper(), since the client takes over the stored keys as it starts. Submissions then
// change the registration or leave it alone, and nextSubmission() shows from the request body
// which player the client believes it is.
constexpr const char* kSubmitPath = "/leaderboard/score2.php";
constexpr const char* kRegistered =
    R"({"data":{"game":"pegloom","displayname":"Ann Lee","devicename":"0123abcd","facebookid":"fb1"}})";

class LeaderboardRegistrationTest : public LeaderboardFixture {
protected:
    void storeRegistration(const char* game, const char* deviceName, const char* displayName) {
        store().setString("leaderboard_game", game);
        store().setString("leaderboard_devicename", deviceName);
        store().setString("leaderboard_displayname", displayName);
        store().flush();
    }
    void expectCommitted(const char* game, const char* deviceName, const char* displayName) {
        EXPECT_EQ(committedText("leaderboard_game"), game);
        EXPECT_EQ(committedText("leaderboard_devicename"), deviceName);
        EXPECT_EQ(committedText("leaderboard_displayname"), displayName);
    }
    // The body of the next submission `client` sends.
    std::string nextSubmission(LeaderboardHelper& client) {
        // An error answer without a body registers nobody, so this probe shows the client's state
        // without changing it.
        service_.answer(kSubmitPath, 404, "");
        size_t before = service_.seen().size();
        client.submitScore("b", 1, "Someone", "", false, "");
        // posted_ still holds the earlier notifications, so the wait is for one more than its
        // present size.
        awaitPosted(posted_.size() + 1);
        auto seen = service_.seen();
        return seen.size() == before + 1 ? seen.back().body : "(not sent)";
    }
};

TEST_F(LeaderboardRegistrationTest, FreshInstallClearsTheStoredKeysAndIsUnregistered) {
    LeaderboardHelper* client = LeaderboardHelper::sharedHelper("pegloom");
    EXPECT_EQ(client->getGame(), "pegloom");
    EXPECT_EQ(client->getDeviceName(), "");
    EXPECT_EQ(client->getDisplayName(), "");
    // The client knows its game id but has not stored it yet: that key too stays empty until a
    // submission succeeds.
    expectCommitted("", "", "");
    // Later calls ignore their argument.
    EXPECT_EQ(LeaderboardHelper::sharedHelper("other"), client);
    EXPECT_EQ(LeaderboardHelper::sharedHelper()->getGame(), "pegloom");
    ASSERT_NE(client->getItems(), nullptr);
    EXPECT_EQ(client->getItems()->count(), 0u);
}

TEST_F(LeaderboardRegistrationTest, WithoutAGameIdThePackageIdentifierIsTheGame) {
    auto backend = std::make_unique<engine::RecordingHostBackend>();
    backend->provide("com/corvane/base/Activity", "getBundleId", "()Ljava/lang/String;",
                     "com.corvane.pegloom");
    // Set before the client is created, because that is when it needs the identifier as its game
    // id.
    engine::HostCalls::shared().setBackend(std::move(backend));
    storeRegistration("com.corvane.pegloom", "k1", "Ann");

    LeaderboardHelper* client = LeaderboardHelper::sharedHelper();
    EXPECT_EQ(client->getGame(), "com.corvane.pegloom");
    // The key survives because the stored game equals the identifier; a differing one would have
    // cleared it.
    EXPECT_EQ(client->getDeviceName(), "k1");
    // HostCalls is shared by the whole process, so the backend is taken out again for later tests.
    engine::HostCalls::shared().setBackend(nullptr);
}

TEST_F(LeaderboardRegistrationTest, FirstSubmissionRegistersAndARestartKeepsIt) {
    service_.answer(kSubmitPath, 200, kRegistered);
    helper()->submitScore("b", 42, "Ann Lee", "ann@example.org", false, "");
    Posted posted = awaitOne();
    EXPECT_EQ(posted.code, Corvane::kServiceSuccess);
    EXPECT_EQ(posted.data.get(), nullptr);
    EXPECT_EQ(helper()->getDeviceName(), "0123abcd");
    EXPECT_EQ(helper()->getDisplayName(), "Ann Lee");
    EXPECT_EQ(helper()->getFacebookId(), "fb1");
    expectCommitted("pegloom", "0123abcd", "Ann Lee");
    EXPECT_NE(nextSubmission(*helper()).find("&user=0123abcd&"), std::string::npos);

    auto restarted = restart("pegloom");
    EXPECT_EQ(restarted->getDeviceName(), "0123abcd");
    EXPECT_EQ(restarted->getDisplayName(), "Ann Lee");
    EXPECT_EQ(restarted->getFacebookId(), "") << "the social-network id is kept in memory only";
    // The restarted client knows the player from the store alone, so it sends the key and no name.
    std::string body = nextSubmission(*restarted);
    EXPECT_NE(body.find("&user=0123abcd&"), std::string::npos) << body;
    EXPECT_EQ(body.find("displayname="), std::string::npos) << body;
}

TEST_F(LeaderboardRegistrationTest, AnotherGameIdClearsTheRegistrationInTheStoreAndInMemory) {
    storeRegistration("othergame", "k9", "Zed");
    auto client = restart("pegloom");
    EXPECT_EQ(client->getGame(), "pegloom");
    EXPECT_EQ(client->getDeviceName(), "");
    EXPECT_EQ(client->getDisplayName(), "");
    expectCommitted("", "", "");
    // The next submission registers afresh instead of going out as the other game's player.
    std::string body = nextSubmission(*client);
    EXPECT_EQ(body.find("user="), std::string::npos) << body;
    EXPECT_EQ(body.find("k9"), std::string::npos) << body;
    EXPECT_NE(body.find("&displayname=Someone&"), std::string::npos) << body;
}

TEST_F(LeaderboardRegistrationTest, FailedSubmissionsLeaveTheRegistrationAlone) {
    storeRegistration("pegloom", "k1", "Ann");
    auto client = restart("pegloom");
    // Each answer fails for its own reason: an error status with an otherwise good body, a body
    // that is no JSON, and data without a devicename. The last one does carry a new name, "X",
    // which must not be taken over by itself.
    for (auto [status, body] : {std::pair<int, const char*>{500, kRegistered},
                                {200, "not json"},
                                {200, R"({"data":{"game":"pegloom","displayname":"X"}})"}}) {
        SCOPED_TRACE(body);
        service_.answer(kSubmitPath, status, body);
        // awaitOne() is to see this round's answer, not an earlier one.
        posted_.clear();
        // An empty name passes here because a registered player is sent by key.
        client->submitScore("b", 1, "", "", false, "");
        EXPECT_EQ(awaitOne().code, Corvane::kServiceRejected);
        EXPECT_EQ(client->getDeviceName(), "k1");
        EXPECT_EQ(client->getDisplayName(), "Ann");
        expectCommitted("pegloom", "k1", "Ann");
    }
}

TEST_F(LeaderboardRegistrationTest, StoredTextsAreCutTo99Characters) {
    std::string longName(150, 'k');
    storeRegistration("pegloom", longName.c_str(), longName.c_str());
    auto client = restart("pegloom");
    EXPECT_EQ(client->getDeviceName(), std::string(99, 'k'));
    EXPECT_EQ(client->getDisplayName(), std::string(99, 'k'));

    // A Thai name: 99 characters of three bytes each, none cut in half.
    std::string thai;
    // 150 characters make 450 bytes; the 99 kept are 297 bytes, so the limit counts characters,
    // not bytes.
    for (int i = 0; i < 150; ++i) thai += "\xE0\xB8\x81";
    storeRegistration("pegloom", "k1", thai.c_str());
    EXPECT_EQ(restart("pegloom")->getDisplayName(), thai.substr(0, 3 * 99));
}

TEST_F(LeaderboardRegistrationTest, ResetEmptiesTheStoredKeysOnly) {
    storeRegistration("pegloom", "k1", "Ann");
    auto client = restart("pegloom");
    client->reset();
    expectCommitted("", "", "");
    // The client in memory still has the player, so save() can write the same three values back.
    EXPECT_EQ(client->getDeviceName(), "k1");
    client->save();
    expectCommitted("pegloom", "k1", "Ann");
}

}  // namespace
}  // namespace leaderboard_testing
