// How the client reads the service's answers: good shapes, statuses other than 200, bodies that
// are not JSON or lack a field or hold one of the wrong type, and no answer at all.
#include <functional>
#include <string>

#include "tests/leaderboard/LeaderboardFixture.h"
#include "tests/support/RefusingPort.h"

namespace leaderboard_testing {
namespace {

using Corvane::EventProgress;
using Corvane::Rank;

// Rank and high-score requests share this path, so an answer set for one would also serve the
// other; ask() sets it anew before it makes a request.
constexpr const char* kRankPath = "/leaderboard/leaderboard.php";
constexpr const char* kSubmitPath = "/leaderboard/score2.php";
constexpr const char* kProgressPath = "/leaderboard/score_board.php";

// One kind of request: the notification it must end in, the path its answer is set on, the start
// of the log line for its failures, and the call that makes it.
struct Request {
    const char* notification;
    const char* path;
    const char* failure;
    std::function<void(LeaderboardHelper&)> call;
};

// The tests below pick rows by index (0 submission, 1 rank, 2 event progress, 3 high score), so a
// new row belongs at the end.
const Request kRequests[] = {
    {LeaderboardHelper::kPostScoreNotification, kSubmitPath, "Failed to submit score",
     [](LeaderboardHelper& h) { h.submitScore("b", 42, "Ann", "", false, ""); }},
    {LeaderboardHelper::kGetRankNotification, kRankPath, "Failed to get rank",
     [](LeaderboardHelper& h) { h.getRank("b", 42, false, ""); }},
    {LeaderboardHelper::kGetEventProgressNotification, kProgressPath, "Failed to get MassiveEventProgress",
     [](LeaderboardHelper& h) { h.getMassiveEventProgress("b", "e1"); }},
    {LeaderboardHelper::kGetHighScoreNotification, kRankPath, "Failed to get high score",
     [](LeaderboardHelper& h) { h.getHighScore("b", 5, false, "", ""); }},
};

class LeaderboardAnswersTest : public LeaderboardFixture {
protected:
    // Answers the request's path with (status, body), makes the request and returns its notification.
    Posted ask(const Request& request, int status, const std::string& body) {
        service_.answer(request.path, status, body);
        log_.lines.clear();
        // awaitOne() stops once posted_ holds one entry, so a leftover from the previous request
        // would end the wait at once and be taken for this one's result.
        posted_.clear();
        request.call(*helper());
        Posted posted = awaitOne();
        // When nothing arrives in time, awaitOne() hands back "(none)" with kServiceRejected and
        // no data, which looks like a real rejection by code and data. The name tells the two
        // apart.
        EXPECT_EQ(posted.name, request.notification);
        return posted;
    }

    // Checks the name in the client's memory and the one in the store file. committedText() gives
    // "(absent)" for a key that isn't there, so the key has to exist and hold an empty text.
    void expectNothingStored() {
        EXPECT_EQ(helper()->getDeviceName(), "");
        EXPECT_EQ(committedText("leaderboard_devicename"), "");
    }
};

TEST_F(LeaderboardAnswersTest, StatusesOtherThan200AreRejectedWithoutData) {
    for (const Request& request : kRequests) {
        // 201 and 302 are no errors in HTTP, yet the client must accept 200 alone.
        for (int status : {404, 500, 201, 302}) {
            SCOPED_TRACE(std::string(request.notification) + " " + std::to_string(status));
            // A body that would read fine, to show the status alone decides.
            Posted posted = ask(request, status, R"({"data":{"rank":"1","score":"2"}})");
            EXPECT_EQ(posted.code, Corvane::kServiceRejected);
            EXPECT_EQ(posted.data.get(), nullptr);
        }
    }
    expectNothingStored();
}

TEST_F(LeaderboardAnswersTest, NoAnswerAtAllIsCodeOneWithTheFailureLine) {
    testing_support::RefusingPort refusing;
    // A fatal failure inside open() would merely return from open(); the macro ends this test too,
    // before it uses a port that was never set up.
    ASSERT_NO_FATAL_FAILURE(refusing.open());
    setRoot(refusing.root());

    for (const Request& request : kRequests) {
        SCOPED_TRACE(request.notification);
        Posted posted = ask(request, 200, "");
        EXPECT_EQ(posted.code, Corvane::kServiceNoResponse);
        EXPECT_EQ(posted.data.get(), nullptr);
        ASSERT_EQ(log_.lines.size(), 1u);
        // rfind with position 0 matches at the start of the line or nowhere. For a rank request
        // the line must begin "Failed to get rank : -"; what follows the minus sign is left open.
        EXPECT_EQ(log_.lines[0].rfind(std::string(request.failure) + " : -", 0), 0u) << log_.lines[0];
    }
    expectNothingStored();
}

TEST_F(LeaderboardAnswersTest, BodiesThatAreNotJsonAreRejectedWithTheParserMessage) {
    for (const Request& request : kRequests) {
        // The last is deeper than the stack could follow if the parser recursed.
        for (const std::string& body :
             {std::string(), std::string("<html>oops</html>"), std::string(R"({"data":{"rank":"1")"),
              std::string(R"({"data":[]} trailing)"), std::string(140000, '[')}) {
            // Cut to 40 characters so that the body of 140000 brackets doesn't flood the trace.
            SCOPED_TRACE(std::string(request.notification) + " " + body.substr(0, 40));
            Posted posted = ask(request, 200, body);
            EXPECT_EQ(posted.code, Corvane::kServiceRejected);
            EXPECT_EQ(posted.data.get(), nullptr);
            ASSERT_FALSE(log_.lines.empty());
            EXPECT_EQ(log_.lines.back().rfind("GetParseError ", 0), 0u) << log_.lines.back();
        }
    }
    expectNothingStored();
}

TEST_F(LeaderboardAnswersTest, MissingFieldsAndWrongTypesAreRejectedNamingTheField) {
    // The problem is the whole text after "Failed to ... : ", with the path of the offending field
    // in it, such as data[1].displayname for the second entry of an array.
    struct Case {
        const Request& request;
        const char* body;
        const char* problem;
    };
    const Request& submit = kRequests[0];
    const Request& rank = kRequests[1];
    const Request& progress = kRequests[2];
    const Request& best = kRequests[3];
    // Rank and score travel as texts holding digits, total and sum as JSON numbers, so 3 is wrong
    // for data.rank and "3" is wrong for data.total. 99999999999 is all digits but beyond the
    // 2147483647 a 32-bit int holds, and gets the same message as "third".
    const Case cases[] = {
        {submit, R"([1,2])", "the answer is not a JSON object"},
        {submit, R"({"game":"pegloom"})", "\"data\" is missing"},
        {submit, R"({"data":"pegloom"})", "\"data\" is not an object"},
        {submit, R"({"data":{"game":"pegloom","displayname":"Ann"}})", "\"data.devicename\" is missing"},
        {submit, R"({"data":{"game":"pegloom","displayname":"Ann","devicename":5}})",
         "\"data.devicename\" is not a text"},
        {submit, R"({"data":{"displayname":"Ann","devicename":"k"}})", "\"data.game\" is missing"},
        {submit, R"({"data":{"game":"pegloom","displayname":null,"devicename":"k"}})",
         "\"data.displayname\" is not a text"},
        {submit, R"({"data":{"game":"pegloom","displayname":"Ann","devicename":"k","facebookid":7}})",
         "\"data.facebookid\" is not a text"},
        {rank, R"({"data":{"rank":3,"score":"42"}})", "\"data.rank\" is not a text"},
        {rank, R"({"data":{"rank":"3"}})", "\"data.score\" is missing"},
        {rank, R"({"data":{"rank":"third","score":"42"}})", "\"data.rank\" is not a whole number"},
        {rank, R"({"data":{"rank":"3","score":"42s"}})", "\"data.score\" is not a whole number"},
        {rank, R"({"data":{"rank":"","score":"42"}})", "\"data.rank\" is not a whole number"},
        {rank, R"({"data":{"rank":"99999999999","score":"42"}})", "\"data.rank\" is not a whole number"},
        {rank, R"({"data":[{"rank":"3","score":"42"}]})", "\"data\" is not an object"},
        {progress, R"({"data":{"total":"3","sum":40}})", "\"data.total\" is not a whole number"},
        {progress, R"({"data":{"total":3,"sum":1.5}})", "\"data.sum\" is not a whole number"},
        {progress, R"({"data":[]})", "\"data\" is not an object"},
        {best, R"({"data":{"displayname":"Ann","score":"3"}})", "\"data\" is not an array"},
        {best, R"({"data":[{"displayname":"Ann","score":"3"},"Bob"]})", "\"data[1]\" is not an object"},
        {best, R"({"data":[{"displayname":"Ann","score":3}]})", "\"data[0].score\" is not a text"},
        {best, R"({"data":[{"displayname":"Ann","score":"3"},{"score":"4"}]})",
         "\"data[1].displayname\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Posted posted = ask(c.request, 200, c.body);
        EXPECT_EQ(posted.code, Corvane::kServiceRejected);
        EXPECT_EQ(posted.data.get(), nullptr);
        // logged() compares whole lines, so the full message must match, for instance: Failed to
        // get rank : "data.score" is missing. It may stand anywhere in the log of this request.
        EXPECT_TRUE(logged(std::string(c.request.failure) + " : " + c.problem))
            << (log_.lines.empty() ? "(no line)" : log_.lines.back());
    }
    expectNothingStored();
}

TEST_F(LeaderboardAnswersTest, RankAnswerGivesARankWithoutAName) {
    // The unknown field "extra" must not get the answer rejected.
    Posted posted = ask(kRequests[1], 200, R"({"data":{"rank":"3","score":"42","extra":true}})");
    ASSERT_EQ(posted.code, Corvane::kServiceSuccess);
    // A borrowed pointer: the object is held by posted.data, so posted has to outlive its use.
    auto* rank = dynamic_cast<Rank*>(posted.data.get());
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->rank, 3);
    EXPECT_EQ(rank->score, 42);
    EXPECT_EQ(rank->name, "");
}

// Unlike a rank answer, where a missing score is an error, a missing total or sum reads as 0. The
// "data" object itself is still required, though it may be empty.
TEST_F(LeaderboardAnswersTest, EventProgressCountsAbsentFieldsAsZero) {
    struct Case {
        const char* body;
        int total;
        int sum;
    };
    const Case cases[] = {{R"({"data":{"total":3,"sum":50}})", 3, 50},
                          {R"({"data":{"sum":7}})", 0, 7},
                          {R"({"data":{}})", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Posted posted = ask(kRequests[2], 200, c.body);
        ASSERT_EQ(posted.code, Corvane::kServiceSuccess);
        auto* progress = dynamic_cast<EventProgress*>(posted.data.get());
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->total, c.total);
        EXPECT_EQ(progress->sum, c.sum);
    }
}

// The place is the position in the answer, counted from 1: the two scores of 45 get places 2 and 3
// instead of sharing one. An empty display name is accepted.
TEST_F(LeaderboardAnswersTest, HighScoresAreRankedInAnswerOrder) {
    Posted posted = ask(kRequests[3], 200,
                        R"({"data":[{"displayname":"Ann","score":"31"},{"displayname":"Bo Li","score":"45"},)"
                        R"({"displayname":"","score":"45"}]})");
    ASSERT_EQ(posted.code, Corvane::kServiceSuccess);
    auto* entries = dynamic_cast<engine::RefArray*>(posted.data.get());
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->count(), 3u);
    const struct {
        int rank;
        int score;
        const char* name;
    } expected[] = {{1, 31, "Ann"}, {2, 45, "Bo Li"}, {3, 45, ""}};
    for (size_t i = 0; i < 3; ++i) {
        auto* rank = entries->objectAtIndexAs<Rank>(i);
        ASSERT_NE(rank, nullptr);
        EXPECT_EQ(rank->rank, expected[i].rank);
        EXPECT_EQ(rank->score, expected[i].score);
        EXPECT_EQ(rank->name, expected[i].name);
    }

    // An empty list is a success with an empty array, not with null data. Assigning to posted lets
    // go of the first answer, so entries must be fetched again before it is used.
    posted = ask(kRequests[3], 200, R"({"data":[]})");
    ASSERT_EQ(posted.code, Corvane::kServiceSuccess);
    entries = dynamic_cast<engine::RefArray*>(posted.data.get());
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->count(), 0u);
}

}  // namespace
}  // namespace leaderboard_testing
