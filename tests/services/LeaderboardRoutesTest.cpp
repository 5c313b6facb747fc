// The leaderboard through HTTP on loopback: the answer shapes the game's client reads, every
// refusal with its status and no stored change, and the log lines.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <fstream>

#include "services/JsonReply.h"
#include "tests/services/RunningServer.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using servicestest::RunningServer;

// The text is already percent-encoded, so free%205 reaches the service as "free 5". It ends right
// after event_id=, so whatever a caller appends must begin with & or it becomes part of the event
// id. It serves both as a query string and as a form body.
const std::string kBoard = "game=pegloom&leaderboard=free%205&event_id=";

// The status stays -1 when no HTTP answer came back, so a failed connection shows up as a plain
// mismatch with the expected status.
struct Answer {
    int status = -1;
    std::string body;
};

// The target and body go out as written, so callers percent-encode values themselves. The result
// is tested before it is dereferenced because httplib returns an empty one when the exchange
// fails.
Answer post(const RunningServer& server, const std::string& target, const std::string& body) {
    auto result = server.client().Post(target.c_str(), body, "application/x-www-form-urlencoded");
    return result ? Answer{result->status, result->body} : Answer{};
}

Answer get(const RunningServer& server, const std::string& target) {
    auto result = server.client().Get(target.c_str());
    return result ? Answer{result->status, result->body} : Answer{};
}

// Sending a display name and no user field is what makes the service register a new player. The
// name must come percent-encoded. The order is fixed at highToLow=0, so boards first filled
// through this helper keep the lower score.
std::string registerPlayer(const RunningServer& server, const std::string& name, int score) {
    const Answer answer = post(server, "/leaderboard/score2.php",
                               kBoard + "&score=" + std::to_string(score) + "&displayname=" + name +
                                   "&email=a%40b.org&highToLow=0&platform=android&device=push");
    // This has to be EXPECT: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_EQ(answer.status, 200) << answer.body;
    rapidjson::Document json;
    json.Parse(answer.body.c_str());
    // A body that is not JSON gives an empty device name, which the first test's length check then
    // stops on.
    return json.HasParseError() ? "" : json["data"]["devicename"].GetString();
}

// Everything a refused request could have changed.
std::string storedState(services::Store& store) {
    // The values are joined into one string with a semicolon after each, so that 1 and 23 cannot
    // look the same as 12 and 3.
    std::string state;
    store.read([&](services::StoreSession& session) {
        // Row counts reveal an added player, board or entry, and the sums reveal a changed score
        // or a drifted block or count table. The last query reveals a platform or push device
        // overwritten by a submission that was then refused.
        for (const char* sql :
             {"SELECT COUNT(*) FROM leaderboard_players", "SELECT COUNT(*) FROM leaderboard_boards",
              "SELECT COUNT(*), SUM(score) FROM leaderboard_entries",
              "SELECT SUM(entries), SUM(score_sum) FROM leaderboard_score_blocks",
              "SELECT SUM(entries) FROM leaderboard_score_counts",
              "SELECT group_concat(platform || push_device) FROM leaderboard_players"}) {
            for (const auto& row : session.query(sql))
                for (const auto& value : row) state += services::storeText(value) + ";";
        }
    });
    return state;
}

TEST(LeaderboardRoutes, AnswersInTheShapesTheClientReads) {
    RunningServer server;
    const std::string device = registerPlayer(server, "Ann%20Lee", 120);
    // The device name is put into the requests below, so the test stops here if it has the wrong
    // length.
    ASSERT_EQ(device.size(), 32u);

    // No display name is sent this time, so the "Ann Lee" in the answer must come from the stored
    // player. With highToLow=0 the 95 replaces her 120, which the rank and list checks below rely
    // on.
    Answer again = post(server, "/leaderboard/score2.php",
                        kBoard + "&score=95&user=" + device + "&highToLow=0&platform=android&device=push");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body,
              R"({"data":{"game":"pegloom","displayname":"Ann Lee","devicename":")" + device + "\"}}");
    registerPlayer(server, "Bo", 100);

    // The board now holds 95 and 100. One score is strictly better than 99, so the rank is 2, even
    // though that score belongs to the asking device itself. Rank and score are JSON strings here.
    EXPECT_EQ(get(server, "/leaderboard/leaderboard.php?func=rank&" + kBoard +
                              "&score=99&highToLow=0&deviceID=" + device)
                  .body,
              R"({"data":{"rank":"2","score":"99"}})");
    // An equal score is not a better one, so asking with 95 gives rank 1. The deviceID field may
    // be left out.
    EXPECT_EQ(get(server, "/leaderboard/leaderboard.php?func=rank&" + kBoard + "&score=95&highToLow=0").body,
              R"({"data":{"rank":"1","score":"95"}})");
    // The list is asked for with POST, yet its parameters travel in the query and the body is
    // empty.
    EXPECT_EQ(
        post(server,
             "/leaderboard/leaderboard.php?func=bestHighScore&" + kBoard + "&numOfRecords=5&highToLow=0", "")
            .body,
        R"({"data":[{"displayname":"Ann Lee","score":"95"},{"displayname":"Bo","score":"100"}]})");
    // A board nobody has entered answers an empty list with the usual shape, not an error.
    EXPECT_EQ(post(server,
                   "/leaderboard/"
                   "leaderboard.php?func=bestHighScore&game=pegloom&leaderboard=none&numOfRecords=5&"
                   "highToLow=0&event_id=",
                   "")
                  .body,
              R"({"data":[]})");
    // Only each player's best counts: 95 + 100 = 195, without Ann's first 120. Unlike rank and
    // score, these two values are JSON numbers.
    EXPECT_EQ(get(server, "/leaderboard/score_board.php?func=rank&" + kBoard).body,
              R"({"data":{"total":2,"sum":195}})");
}

TEST(LeaderboardRoutes, RefusalsAnswerShortJsonErrorsAndChangeNothing) {
    RunningServer server;
    const std::string device = registerPlayer(server, "Ann", 120);
    // One snapshot serves all the cases, since none of them may change anything. If one did, the
    // cases after it would fail as well, so the first failure is the one to look at.
    const std::string known = storedState(*server.store);
    // The platform and device differ from the android and push that registerPlayer stored, so a
    // row written by mistake would also show in the concatenated columns of storedState.
    const std::string submit = kBoard + "&highToLow=0&platform=ios&device=other&email=";
    // The score is left out on purpose: one case sends this target as it is to get the
    // missing-score refusal, and another appends a score so that only the method is wrong.
    const std::string rank = "/leaderboard/leaderboard.php?func=rank&" + kBoard + "&highToLow=0";
    const std::string best = "/leaderboard/leaderboard.php?func=bestHighScore&" + kBoard + "&highToLow=0";
    // The target and body are owned strings because many are put together at run time from the
    // device name or from long runs of one letter.
    struct Case {
        const char* name;
        const char* method;
        std::string target;
        std::string body;
        int status;
    };
    // The statuses differ by kind: 400 for a field that is missing, malformed or out of range, 403
    // for a device nobody registered, 404 for a path and 405 for a method not served, 413 for a
    // body over 16384 bytes, and 501 for requests carrying an access token. Names of 100 and a
    // score of 360001 lie one step past the limits that the end of this test shows to pass.
    const std::vector<Case> cases = {
        {"punctuation in display name", "POST", "/leaderboard/score2.php",
         submit + "&score=1&displayname=Ann%21", 400},
        {"empty display name", "POST", "/leaderboard/score2.php", submit + "&score=1&displayname=", 400},
        {"display name of spaces", "POST", "/leaderboard/score2.php", submit + "&score=1&displayname=%20%20",
         400},
        {"display name of 100", "POST", "/leaderboard/score2.php",
         submit + "&score=1&displayname=" + std::string(100, 'a'), 400},
        {"no display name nor user", "POST", "/leaderboard/score2.php", submit + "&score=1", 400},
        {"missing score", "POST", "/leaderboard/score2.php", submit + "&displayname=Ann", 400},
        {"empty score", "POST", "/leaderboard/score2.php", submit + "&score=&displayname=Ann", 400},
        {"non-numeric score", "POST", "/leaderboard/score2.php", submit + "&score=12s&displayname=Ann", 400},
        {"score below 0", "POST", "/leaderboard/score2.php", submit + "&score=-1&displayname=Ann", 400},
        {"score above 360000", "POST", "/leaderboard/score2.php", submit + "&score=360001&displayname=Ann",
         400},
        {"huge score", "POST", "/leaderboard/score2.php",
         submit + "&score=99999999999999999999999&displayname=Ann", 400},
        {"non-numeric highToLow", "POST", "/leaderboard/score2.php",
         "game=pegloom&leaderboard=x&event_id=&score=1&highToLow=yes&displayname=Ann", 400},
        {"missing highToLow", "POST", "/leaderboard/score2.php",
         "game=pegloom&leaderboard=x&score=1&displayname=Ann", 400},
        {"missing game", "POST", "/leaderboard/score2.php",
         "leaderboard=x&score=1&highToLow=0&displayname=Ann", 400},
        {"board name of 100 bytes", "POST", "/leaderboard/score2.php",
         "game=pegloom&leaderboard=" + std::string(100, 'b') + "&score=1&highToLow=0&displayname=Ann", 400},
        {"field given twice", "POST", "/leaderboard/score2.php", submit + "&score=1&score=2&displayname=Ann",
         400},
        {"control character in board name", "POST", "/leaderboard/score2.php",
         "game=pegloom&leaderboard=a%00b&score=1&highToLow=0&displayname=Ann", 400},
        {"invalid UTF-8 in board name", "POST", "/leaderboard/score2.php",
         "game=pegloom&leaderboard=a%C3&score=1&highToLow=0&displayname=Ann", 400},
        // A lead byte of a four-byte character at the end once read past the field.
        {"four-byte lead at the end of a board name", "POST", "/leaderboard/score2.php",
         "game=pegloom&leaderboard=" + std::string(20, 'b') + "%F0&score=1&highToLow=0&displayname=Ann", 400},
        {"unknown device", "POST", "/leaderboard/score2.php",
         submit + "&score=1&user=00000000000000000000000000000000", 403},
        {"known device, platform of 100 bytes", "POST", "/leaderboard/score2.php",
         kBoard + "&score=1&highToLow=0&user=" + device + "&platform=" + std::string(100, 'p'), 400},
        {"social-link submission", "POST", "/leaderboard/score2.php",
         kBoard + "&score=1&accesstoken=secret&user=" + device + "&highToLow=0", 501},
        {"body over 16 KiB", "POST", "/leaderboard/score2.php",
         submit + "&score=1&displayname=" + std::string(17000, 'a'), 413},
        {"rank without score", "GET", rank, "", 400},
        {"rank asked with POST", "POST", rank + "&score=5", "", 405},
        {"high scores asked with GET", "GET", best + "&numOfRecords=5", "", 405},
        {"high scores with a negative count", "POST", best + "&numOfRecords=-1", "", 400},
        {"high scores filtered by friends", "POST", best + "&numOfRecords=5&filterfb=1", "accesstoken=secret",
         501},
        {"unknown func", "GET", "/leaderboard/leaderboard.php?func=drop&" + kBoard, "", 400},
        {"no func", "GET", "/leaderboard/leaderboard.php?" + kBoard, "", 400},
        {"progress without board", "GET", "/leaderboard/score_board.php?func=rank&game=pegloom", "", 400},
        {"unknown path", "GET", "/leaderboard/admin.php", "", 404},
        {"submission asked with GET", "GET", "/leaderboard/score2.php?" + submit + "&score=1&displayname=Ann",
         "", 405},
        {"submission asked with PUT", "PUT", "/leaderboard/score2.php", submit + "&score=1&displayname=Ann",
         405},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a client of its own, so a connection the server closes after one refusal
        // has no effect on the next case.
        httplib::Client client = server.client();
        // The method is wrapped in std::string so that == compares the text and not two pointers.
        // Whatever is neither GET nor PUT is sent as POST, so a case with a further method needs a
        // branch here.
        httplib::Result result =
            std::string(c.method) == "GET" ? client.Get(c.target.c_str())
            : std::string(c.method) == "PUT"
                ? client.Put(c.target.c_str(), c.body, "application/x-www-form-urlencoded")
                : client.Post(c.target.c_str(), c.body, "application/x-www-form-urlencoded");
        // The result is dereferenced next, so this must be ASSERT. It leaves the whole test, so
        // the remaining cases and the limit checks after the loop do not run.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        rapidjson::Document json;
        json.Parse(result->body.c_str());
        ASSERT_FALSE(json.HasParseError()) << result->body;
        // The order of the conditions matters: rapidjson's HasMember may be called only on an
        // object, and the error member must exist before its type is asked for.
        ASSERT_TRUE(json.IsObject() && json.HasMember("error") && json["error"].IsString()) << result->body;
        // The limit keeps long input out of the answer: echoing the 17000-letter name, for one,
        // would break it at once.
        EXPECT_LT(result->body.size(), 120u) << result->body;
        // HTTP requires a 405 answer to name the permitted methods in an Allow header.
        if (c.status == 405) {
            EXPECT_FALSE(result->get_header_value("Allow").empty());
        }
        EXPECT_EQ(storedState(*server.store), known);
    }
    // The limits themselves still pass.
    EXPECT_EQ(post(server, "/leaderboard/score2.php",
                   "game=pegloom&leaderboard=" + std::string(99, 'b') +
                       "&event_id=&score=360000&highToLow=0&displayname=" + std::string(99, 'a'))
                  .status,
              200);
    // Names of other scripts and hyphens: a Thai name with its vowels and tone marks, 99 of them.
    std::string thai;
    // Each round adds three characters of three bytes, so 33 rounds give 99 characters in 297
    // bytes. The name passes only if the display name limit counts characters; a limit of 99 bytes
    // would refuse it.
    for (int i = 0; i < 33; ++i) thai += "%E0%B8%99%E0%B9%89%E0%B8%B3";
    // These submissions carry no email, platform or device field, so the 200 also shows that a
    // registration can do without them.
    for (const std::string& name : {std::string("Ann-Lee"), std::string("Zo%C3%AB"), thai}) {
        const Answer answer =
            post(server, "/leaderboard/score2.php", kBoard + "&score=1&highToLow=0&displayname=" + name);
        EXPECT_EQ(answer.status, 200) << name << " " << answer.body;
    }
}

TEST(LeaderboardRoutes, ScoreBoundsAndTheBoardsOrderRefuseWithAReasonAndKeepTheScores) {
    TemporaryDirectory directory;
    services::ServerOptions options;
    options.scoreBounds = directory.path + "bounds.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server is started with it. The board is keyed by its decoded name, "free 5", as
    // kBoard gives it after decoding.
    std::ofstream(options.scoreBounds) << R"({"pegloom": {"free 5": {"min": 1, "max": 86400}}})";
    RunningServer server(options);
    // A score of 70 lies inside 1..86400, so this registration passes and leaves an entry that the
    // refused requests could damage.
    const std::string device = registerPlayer(server, "Ann", 70);
    const std::string known = storedState(*server.store);
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* says;
    };
    // It ends in score= so that each use only has to append its number.
    const std::string registration = kBoard + "&displayname=Bo&highToLow=0&score=";
    // The known player's 0 would beat her 70 on a board that keeps the lower score, so a missed
    // bounds check would show in the stored sums. The 36000 with the other order is within the
    // bounds, so only the order can refuse it, with 409 instead of 400.
    const std::vector<Case> cases = {
        {"a time under a second", registration + "0", 400, "outside 1..86400"},
        {"a time over a day", registration + "86401", 400, "outside 1..86400"},
        {"a known player under the bounds", kBoard + "&highToLow=0&score=0&user=" + device, 400,
         "outside 1..86400"},
        {"the other order", kBoard + "&highToLow=1&score=36000&user=" + device, 409, "keeps the lower score"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = post(server, "/leaderboard/score2.php", c.body);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_NE(answer.body.find(c.says), std::string::npos) << answer.body;
        EXPECT_EQ(storedState(*server.store), known);
    }
    // The bounds themselves pass, and a board the file does not name keeps the service's range.
    EXPECT_EQ(post(server, "/leaderboard/score2.php", registration + "1").status, 200);
    EXPECT_EQ(post(server, "/leaderboard/score2.php", registration + "86400").status, 200);
    // This is the same score of 0 that was refused above, accepted on a board without an entry in
    // the bounds file.
    EXPECT_EQ(post(server, "/leaderboard/score2.php",
                   "game=pegloom&leaderboard=other&event_id=&displayname=Bo&highToLow=0&score=0")
                  .status,
              200);
}

TEST(LeaderboardRoutes, SqlMetacharactersInEveryStoredFieldComeBackUnchanged) {
    RunningServer server;
    // The text mixes quotes, a comment mark, LIKE wildcards, a backslash and placeholder signs, so
    // a value pasted into SQL instead of bound would break the statement or come back altered.
    const std::string nasty = "a'b\"c;--d%e_f\\g?h$1 DROP TABLE leaderboard_players;";
    // Without the encoding, the semicolons, percent sign and spaces would not survive as form
    // data. The function lives in httplib's internal detail namespace, so an upgrade of the
    // library may move or rename it.
    const std::string escaped = httplib::detail::encode_query_param(nasty);
    const std::string board = "game=" + escaped + "&leaderboard=" + escaped + "&event_id=" + escaped;
    // The display name is an ordinary one because the route refuses punctuation there with 400.
    // Every other text field carries the hard value.
    const Answer registered =
        post(server, "/leaderboard/score2.php",
             board + "&score=77&highToLow=1&displayname=Robert%20Tables&email=" + escaped +
                 "&platform=" + escaped + "&device=" + escaped);
    ASSERT_EQ(registered.status, 200) << registered.body;
    rapidjson::Document json;
    json.Parse(registered.body.c_str());
    EXPECT_EQ(json["data"]["game"].GetString(), nasty);
    // Progress is asked for without a func here and answers as it does with func=rank.
    EXPECT_EQ(get(server, "/leaderboard/score_board.php?" + board).body, R"({"data":{"total":1,"sum":77}})");
    // This board keeps the higher score, so the stored 77 beats 70 and the rank is 2.
    EXPECT_EQ(get(server, "/leaderboard/leaderboard.php?func=rank&" + board + "&score=70&highToLow=1").body,
              R"({"data":{"rank":"2","score":"70"}})");
    EXPECT_EQ(
        post(server,
             "/leaderboard/leaderboard.php?func=bestHighScore&" + board + "&numOfRecords=5&highToLow=1", "")
            .body,
        R"({"data":[{"displayname":"Robert Tables","score":"77"}]})");
    // Email, platform and push device do not appear in the answers checked above, so the columns
    // are read directly. An ASSERT inside the lambda leaves only the lambda, which is enough to
    // protect the rows[0] and boards[0] after it.
    server.store->read([&](services::StoreSession& session) {
        const auto rows = session.query("SELECT game, email, platform, push_device FROM leaderboard_players");
        ASSERT_EQ(rows.size(), 1u);
        for (const auto& value : rows[0]) EXPECT_EQ(services::storeText(value), nasty);
        const auto boards = session.query("SELECT game, name, event_id FROM leaderboard_boards");
        ASSERT_EQ(boards.size(), 1u);
        for (const auto& value : boards[0]) EXPECT_EQ(services::storeText(value), nasty);
    });
}

TEST(LeaderboardRoutes, LogsOneLinePerRequestWithoutKeysAddressesOrTokens) {
    RunningServer server;
    const std::string device = registerPlayer(server, "Ann", 120);
    // The address is sent encoded, but the check below looks for "secret" and "mail.org"
    // separately, so it would catch the logged address in either form.
    post(server, "/leaderboard/score2.php",
         kBoard + "&score=1&highToLow=0&user=" + device + "&email=secret%40mail.org");
    // The access token makes this the one 501 among the five requests, so a refused request's line
    // is checked for leaks too.
    post(server, "/leaderboard/score2.php",
         kBoard + "&score=1&highToLow=0&accesstoken=tokentext&user=" + device);
    get(server,
        "/leaderboard/leaderboard.php?func=rank&" + kBoard + "&score=1&highToLow=0&deviceID=" + device);
    get(server, "/nowhere");
    const std::vector<std::string> lines = server.log(5);
    ASSERT_EQ(lines.size(), 5u);
    // Each request came on its own connection, so their lines may be written in any order.
    const auto count = [&](const std::string& part) {
        // The searched parts have the status directly after the path, so they match only if the
        // query string is left out of the line. That matters because the rank request carries the
        // device name in its query.
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    // Two lines: the registration and the known player's submission.
    EXPECT_EQ(count(" POST /leaderboard/score2.php 200 "), 2);
    EXPECT_EQ(count(" POST /leaderboard/score2.php 501 "), 1);
    EXPECT_EQ(count(" GET /leaderboard/leaderboard.php 200 "), 1);
    EXPECT_EQ(count(" GET /nowhere 404 "), 1);
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(" ms"), std::string::npos) << line;
        for (const char* secret : {device.c_str(), "secret", "mail.org", "tokentext", "a@b.org", "push"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST(LeaderboardRoutes, AStoreFailureAnswers500AndLogsTheReason) {
    RunningServer server;
    // Dropping the table under the running server makes the next query on it fail inside the
    // store, which no request could bring about by itself.
    server.store->write(
        [](services::StoreSession& session) { session.query("DROP TABLE leaderboard_boards"); });
    EXPECT_EQ(get(server, "/leaderboard/score_board.php?" + kBoard).status, 500);
    const std::vector<std::string> lines = server.log(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" 500 "), std::string::npos);
    // Neither the path nor the query contains this table name, so finding it shows that the
    // store's own error text reached the log.
    EXPECT_NE(lines[0].find("leaderboard_boards"), std::string::npos) << lines[0];
}

}  // namespace
