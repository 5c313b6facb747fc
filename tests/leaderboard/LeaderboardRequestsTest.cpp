// What the client sends: every request form byte for byte, the escaping and its cuts, and the
// calls that send nothing.
#include <functional>
#include <string>
#include <utility>

#include "leaderboard/DisplayNameRule.h"
#include "tests/leaderboard/LeaderboardFixture.h"

namespace leaderboard_testing {
namespace {

// Calls the client's request methods and compares the method, target and body that the scripted
// service received with texts written out by hand. Tests start their client through client(),
// which seeds the store so that it comes up as a registered or an unregistered player; that choice
// decides whether a submission carries the player key or a name and e-mail. Calls that must send
// nothing are followed by a valid one, which has to be the only request the service sees. The
// display-name rule is checked without a client or service, over a table of UTF-8 names.
constexpr const char* kKey = "dev/1 key";
// Spaces become %20, not "+", and the hex digits are upper case, unlike in the push id below.
const std::string kEscapedKey = "dev%2F1%20key";
const std::string kPush = "p%201%2f%c3%a9";  // "p 1/é", lower-case as the push id is encoded

class LeaderboardRequestsTest : public LeaderboardFixture {
protected:
    void SetUp() override {
        LeaderboardFixture::SetUp();
        // Comes back, escaped, as the device field of the submissions; the form that links the
        // social network has no such field.
        store().setString("serverpush_dev_id", "p 1/\xC3\xA9");
    }

    // A client started on a device that is (or is not) a registered player of "pegloom".
    engine::RefPtr<LeaderboardHelper> client(bool registered) {
        // The game matches in both cases, so the client does not clear the keys as another game's;
        // what differs is just the player's key and name.
        store().setString("leaderboard_game", "pegloom");
        store().setString("leaderboard_devicename", registered ? kKey : "");
        store().setString("leaderboard_displayname", registered ? "Ann" : "");
        return restart("pegloom");
    }
};

TEST_F(LeaderboardRequestsTest, EveryFormIsSentExactly) {
    struct Case {
        const char* what;
        bool registered;
        std::function<void(LeaderboardHelper&)> call;
        std::string method;
        std::string target;
        std::string body;
    };
    const std::string board = "free%201%2F2";
    // Fits the forms with highToLow=0 and no event id; the Thai case has both set and spells its
    // tail out.
    const std::string submitTail = "&highToLow=0&platform=android&device=" + kPush + "&event_id=";
    // A registered player's submission drops the name and e-mail it is given and sends user=
    // instead. The rank query adds deviceID only for a registered player with an event id: one
    // case has both, two have one missing. A null e-mail still leaves an empty email= field. The
    // best entries are asked for by POST with the parameters in the target; a token goes into the
    // body and adds filterfb=1 to the target.
    const Case cases[] = {
        {"first submission", false,
         [](LeaderboardHelper& h) { h.submitScore("free 1/2", 42, "Ann Lee", "a+b@x.org", false, ""); },
         "POST", "/leaderboard/score2.php",
         "game=pegloom&leaderboard=" + board + "&score=42&displayname=Ann%20Lee&email=a%2Bb%40x.org" +
             submitTail},
        {"first submission without e-mail, a Thai name", false,
         [](LeaderboardHelper& h) { h.submitScore("b", 7, "\xE0\xB8\x81 1", nullptr, true, "e7"); }, "POST",
         "/leaderboard/score2.php",
         "game=pegloom&leaderboard=b&score=7&displayname=%E0%B8%81%201&email=&highToLow=1&platform=android&"
         "device=" +
             kPush + "&event_id=e7"},
        {"submission of a registered player", true,
         [](LeaderboardHelper& h) { h.submitScore("free 1/2", 42, "Ignored", "x@y.z", false, ""); }, "POST",
         "/leaderboard/score2.php",
         "game=pegloom&leaderboard=" + board + "&score=42&user=" + kEscapedKey + submitTail},
        {"submission linking the social network", true,
         [](LeaderboardHelper& h) { h.submitScoreAndLinkToFacebook("b", 9, "tok", true); }, "POST",
         "/leaderboard/score2.php",
         "game=pegloom&leaderboard=b&score=9&accesstoken=tok&user=" + kEscapedKey + "&highToLow=1"},
        {"own rank in an event", true, [](LeaderboardHelper& h) { h.getRank("free 1/2", 42, false, "e7"); },
         "GET",
         "/leaderboard/leaderboard.php?func=rank&game=pegloom&leaderboard=" + board +
             "&score=42&highToLow=0&deviceID=" + kEscapedKey + "&event_id=e7",
         ""},
        {"rank of a registered player without an event", true,
         [](LeaderboardHelper& h) { h.getRank("free 1/2", 42, true, ""); }, "GET",
         "/leaderboard/leaderboard.php?func=rank&game=pegloom&leaderboard=" + board +
             "&score=42&highToLow=1&event_id=",
         ""},
        {"rank of an unregistered player", false,
         [](LeaderboardHelper& h) { h.getRank("b", 3, false, "e7"); }, "GET",
         "/leaderboard/leaderboard.php?func=rank&game=pegloom&leaderboard=b&score=3&highToLow=0&event_id=e7",
         ""},
        {"event progress", true, [](LeaderboardHelper& h) { h.getMassiveEventProgress("free 1/2", "e7"); },
         "GET", "/leaderboard/score_board.php?func=rank&game=pegloom&leaderboard=" + board + "&event_id=e7",
         ""},
        {"best entries", true, [](LeaderboardHelper& h) { h.getHighScore("b", 5, false, "", ""); }, "POST",
         "/leaderboard/"
         "leaderboard.php?func=bestHighScore&game=pegloom&leaderboard=b&numOfRecords=5&highToLow=0&event_id=",
         ""},
        {"best entries among friends", false,
         [](LeaderboardHelper& h) { h.getHighScore("b", 100, true, "tok", "e7"); }, "POST",
         "/leaderboard/"
         "leaderboard.php?func=bestHighScore&game=pegloom&leaderboard=b&numOfRecords=100&highToLow=1"
         "&event_id=e7&filterfb=1",
         "accesstoken=tok"},
    };

    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // this-> is needed: the new variable already hides the method of the same name in its own
        // initializer.
        auto client = this->client(c.registered);
        c.call(*client);
        // Neither posted_ nor the service's record is emptied between cases, so the counts run on:
        // the third case waits for three notifications and must find three requests.
        awaitPosted(++expected);
        auto seen = service_.seen();
        ASSERT_EQ(seen.size(), expected);
        EXPECT_EQ(seen.back().method, c.method);
        EXPECT_EQ(seen.back().target, c.target);
        EXPECT_EQ(seen.back().body, c.body);
    }
}

TEST_F(LeaderboardRequestsTest, LongBoardNamesAreCutWithoutSplittingAnEscape) {
    std::string board;
    for (int i = 0; i < 40; ++i) board += "\xC3\xA9";  // 240 characters once escaped
    std::string sixteen, thirtyThree;
    // The first 16 rounds fill one string and the other 17 the second, which the next line makes
    // up to 33. Each character is six long once escaped, so sixteen take 96 and leave room for one
    // more escape of three within 99; thirty-three take 198.
    for (int i = 0; i < 33; ++i) (i < 16 ? sixteen : thirtyThree) += "%C3%A9";
    thirtyThree = sixteen + thirtyThree;

    auto client = this->client(false);
    client->getRank(board.c_str(), 1, false, "");
    client->submitScore(board.c_str(), 1, "Ann", "", false, "");
    awaitPosted(2);
    auto seen = service_.seen();
    ASSERT_EQ(seen.size(), 2u);
    // The two run at once, so they may arrive in either order.
    if (seen[0].method != "GET") std::swap(seen[0], seen[1]);
    // 99 characters in a query: sixteen whole characters and a whole escape of the next one.
    EXPECT_NE(seen[0].target.find("&leaderboard=" + sixteen + "%C3&score="), std::string::npos)
        << seen[0].target;
    // 199 in a body: "%" alone would be the 199th, so the cut stops before it.
    EXPECT_NE(seen[1].body.find("&leaderboard=" + thirtyThree + "&score="), std::string::npos)
        << seen[1].body;
}

TEST_F(LeaderboardRequestsTest, InvalidDisplayNamesAreRejectedAtOnceAndNothingIsSent) {
    // A registration without a name is refused too.
    const char* names[] = {"Ann!", "tab\there", "new\nline", "under_score", "", nullptr};
    // Has to be unregistered: a registered player's submission does not use the name, so there
    // would be nothing to refuse.
    auto client = this->client(false);
    for (const char* name : names) {
        SCOPED_TRACE(name ? name : "(null)");
        size_t before = posted_.size();
        client->submitScore("b", 1, name, "", false, "");
        // Posted from within the call.
        ASSERT_EQ(posted_.size(), before + 1);
        EXPECT_EQ(posted_.back().name, LeaderboardHelper::kPostScoreNotification);
        EXPECT_EQ(posted_.back().code, Corvane::kServiceRejected);
        EXPECT_EQ(posted_.back().data.get(), nullptr);
    }
    // Each refused call writes this line once, so the count must equal the six names.
    EXPECT_EQ(std::count(log_.lines.begin(), log_.lines.end(), "submit score 0.5"),
              static_cast<long>(std::size(names)));

    // A valid name afterwards is the first request the service sees.
    client->submitScore("b", 1, "Ann Lee 2", "", false, "");
    awaitPosted(std::size(names) + 1);
    auto seen = service_.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].body.find("displayname=Ann%20Lee%202&"), std::string::npos);
}

TEST_F(LeaderboardRequestsTest, LinkingWithoutATokenDoesNothingAtAll) {
    auto client = this->client(true);
    client->submitScoreAndLinkToFacebook("b", 1, nullptr, false);
    client->submitScoreAndLinkToFacebook("b", 1, "", false);
    // Anything the two calls had sent would reach the service before this one.
    client->getRank("b", 1, false, "");
    // One notification in all: the two calls neither sent a request nor posted a refusal, unlike a
    // submission with a bad name.
    awaitPosted(1);
    EXPECT_EQ(posted_[0].name, LeaderboardHelper::kGetRankNotification);
    auto seen = service_.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
}

TEST(LeaderboardDisplayNames, LettersAndDigitsOfAnyScriptSpacesAndHyphensUpTo99Characters) {
    using Verdict = Corvane::DisplayNameRule::Verdict;
    // 33 groups of a consonant, a vowel sign and a tone mark: 99 code points in 297 bytes. Marks
    // count as characters of their own, so one more consonant makes 100 and TooLong.
    const std::string thai99 = [] {
        std::string name;
        for (int i = 0; i < 33; ++i) name += "\xE0\xB8\x81\xE0\xB8\xB5\xE0\xB9\x88";  // ก, ี, ่
        return name;
    }();
    struct Case {
        // A std::string, not a char pointer, so that the case with a zero byte in the middle keeps
        // its three bytes.
        std::string name;
        Verdict verdict;
    };
    // Spaces and hyphens are allowed but do not make a name by themselves, so " - " is Empty. A
    // combining mark is good after a letter or another mark, and bad at the start or after a
    // space. The literal with the zero-width space is split before its "b", because the hex escape
    // would otherwise take that letter as a further digit.
    const Case cases[] = {
        {"Ann Lee 42", Verdict::Valid},
        {"Ann-Lee", Verdict::Valid},
        {"Zo\xC3\xAB", Verdict::Valid},                                                    // Zoë
        {"\xE0\xB8\xAA\xE0\xB8\xA1\xE0\xB8\x8A\xE0\xB8\xB2\xE0\xB8\xA2", Verdict::Valid},  // สมชาย
        {"\xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3", Verdict::Valid},  // น้ำ: a tone mark over a consonant
        {"\xE0\xB9\x91\xE0\xB9\x92", Verdict::Valid},              // Thai digits
        {"\xE6\x9D\x8E\xE9\x9B\xB7", Verdict::Valid},              // Han letters
        {thai99, Verdict::Valid},
        {std::string(99, 'a'), Verdict::Valid},
        {std::string(100, 'a'), Verdict::TooLong},
        {thai99 + "\xE0\xB8\x81", Verdict::TooLong},
        {"", Verdict::Empty},
        {"  ", Verdict::Empty},
        {" - ", Verdict::Empty},
        {"a.b", Verdict::BadCharacter},
        {"a_b", Verdict::BadCharacter},
        {"a\tb", Verdict::BadCharacter},
        {std::string("a\0b", 3), Verdict::BadCharacter},
        {"~", Verdict::BadCharacter},
        {"a\xE2\x80\x8B"
         "b",
         Verdict::BadCharacter},                      // a zero-width space
        {"\xF0\x9F\x98\x80", Verdict::BadCharacter},  // an emoji
        {"Zoe\xCC\x88", Verdict::Valid},              // an accent as a combining mark
        {"\xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3 \xE0\xB8\x9B\xE0\xB8\xB4\xE0\xB9\x88\xE0\xB8\x99",
         Verdict::Valid},  // น้ำ ปิ่น: marks stacked above and below
        {"\xE0\xB9\x88\xE0\xB8\x81", Verdict::BadCharacter},  // a tone mark first
        {"a \xE0\xB9\x88", Verdict::BadCharacter},            // a tone mark after a space
        {"Ann!", Verdict::BadCharacter},
        {"Ann\xC2\xA0Lee", Verdict::BadCharacter},            // a no-break space
        {"\xE0\xB8\x81\xE0\xB9\x8F", Verdict::BadCharacter},  // Thai punctuation (fongman)
        {"An\xE2\x80\x8Dn", Verdict::BadCharacter},           // a zero-width joiner
        {"\xE2\x80\xAEnnA", Verdict::BadCharacter},           // a right-to-left override
        {"a\xC3", Verdict::BadCharacter},                     // broken UTF-8
        {"\xC0\xA0", Verdict::BadCharacter},                  // an overlong space
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Corvane::DisplayNameRule::check(c.name), c.verdict) << c.name;
        // string_is_valid() folds the three kinds of refusal into false, so it must agree with the
        // rule on every row.
        EXPECT_EQ(LeaderboardHelper::string_is_valid(c.name), c.verdict == Verdict::Valid) << c.name;
    }
}

}  // namespace
}  // namespace leaderboard_testing
