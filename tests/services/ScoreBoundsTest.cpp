// The score bounds file: what it accepts, and the reason it gives for what it refuses.
#include "services/ScoreBounds.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "services/RequestError.h"

namespace {

// Checks how score bounds are read from JSON and applied. parse and fromFile refuse a malformed
// file with std::invalid_argument, before any score is seen; check later refuses a score outside
// its board's range with RequestError. Both ends of a range are allowed, and a board without an
// entry takes any score tried here.
TEST(ScoreBounds, BoundsTheBoardsItNamesOnly) {
    const services::ScoreBounds bounds =
        services::ScoreBounds::parse(R"({"pegloom": {"p0_c0_s0": {"min": 1, "max": 86400}}, "other": {}})");
    // "other" names a game but no boards, so one board is counted.
    EXPECT_EQ(bounds.boards(), 1u);
    for (int score : {1, 600, 86400}) EXPECT_NO_THROW(bounds.check("pegloom", "p0_c0_s0", score)) << score;
    for (int score : {0, 86401, 360000})
        EXPECT_THROW(bounds.check("pegloom", "p0_c0_s0", score), services::RequestError);
    EXPECT_NO_THROW(bounds.check("pegloom", "p0_c1_s0", 0));
    EXPECT_NO_THROW(bounds.check("other", "p0_c0_s0", 0));
    // An empty path means no bounds at all, whereas a path that cannot be read is an error.
    EXPECT_NO_THROW(services::ScoreBounds::fromFile("").check("pegloom", "p0_c0_s0", 0));
}

TEST(ScoreBounds, RefusesAFileOfAnotherShapeNamingTheFault) {
    struct Case {
        const char* text;
        const char* says;
    };
    // `says` is a fragment of the message, enough to show which game, board or field is blamed.
    const std::vector<Case> cases = {
        {"", "not JSON"},
        {"[]", "not an object of games"},
        {R"({"pegloom": [1, 2]})", "\"pegloom\" is not an object of boards"},
        {R"({"pegloom": {"b": [1, 2]}})", "\"pegloom\" \"b\" is not"},
        {R"({"pegloom": {"b": {"min": 1}}})", "\"max\" must be a whole number"},
        {R"({"pegloom": {"b": {"min": -1, "max": 5}}})", "\"min\" must be a whole number from 0 to 360000"},
        {R"({"pegloom": {"b": {"min": 1, "max": 360001}}})", "\"max\" must be"},
        {R"({"pegloom": {"b": {"min": 1.5, "max": 5}}})", "\"min\" must be"},
        {R"({"pegloom": {"b": {"min": 9, "max": 5}}})", "\"min\" is above \"max\""},
    };
    for (const Case& c : cases) {
        try {
            services::ScoreBounds::parse(c.text);
            // Reached only if parse accepted the text; an exception of another type escapes the
            // catch and fails the test too.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::invalid_argument& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.says), std::string::npos) << refused.what();
        }
    }
    EXPECT_THROW(services::ScoreBounds::fromFile("/nonexistent/bounds.json"), std::invalid_argument);
}

TEST(ScoreBounds, TheShippedFileKeepsEveryTimeFromASecondToADay) {
    const auto shipped =
        services::ScoreBounds::fromFile(PEGLOOM_SOURCE_DIR "/dist/leaderboard-score-bounds.json");
    // Guards against a file that parses but holds few boards, in which case the scores below might
    // go unchecked.
    EXPECT_GT(shipped.boards(), 100u);
    for (const char* board : {"p0_c0_s0", "p3_c26_s3"}) {
        EXPECT_THROW(shipped.check("pegloom", board, 0), services::RequestError) << board;
        EXPECT_THROW(shipped.check("pegloom", board, 86401), services::RequestError) << board;
        EXPECT_NO_THROW(shipped.check("pegloom", board, 1)) << board;
        EXPECT_NO_THROW(shipped.check("pegloom", board, 86400)) << board;
    }
}

}  // namespace
