/*
 * Checks which analytics documents are accepted, first by calling the check directly and then by
 * posting to a running server. Most bodies are made from one valid document by changing a single
 * member, so a refusal can be traced to that change. The last test posts good and bad bodies and
 * then reads the summary from the server's own store, which shows that only the good ones were
 * kept.
 */
#include "services/AnalyticsService.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "tests/services/RunningServer.h"

namespace {

using services::AnalyticsService;

// The spacing matters, as with() searches for the exact text of a member's name followed by " : ".
const std::string kValid =
    "{ \"device\" : \"--\", \"platform\" : \"android\", \"country\" : \"\", \"app\" : "
    "\"com.corvane.pegloom\", "
    "\"ts\" : 1766620800, \"data\" : { \"level\" : \"lake\", \"coins\" : 12, \"ratio\" : 0.25, \"nan\" : "
    "null } }";

// `kValid` with one member's value replaced (or the member removed when `value` is empty).
std::string with(const std::string& member, const std::string& value) {
    std::string text = kValid;
    const size_t at = text.find("\"" + member + "\" : ");
    // The 5 covers two quotes and " : ". For ts that is 2 + 5 = 7 characters from the opening
    // quote to the value.
    const size_t valueStart = at + member.size() + 5;
    size_t valueEnd = valueStart;
    if (text[valueStart] == '{') {
        // The first closing brace ends the value, which holds because the data in kValid contains
        // no nested object.
        valueEnd = text.find('}', valueStart) + 1;
    } else if (text[valueStart] == '"') {
        valueEnd = text.find('"', valueStart + 1) + 1;
    } else {
        valueEnd = text.find_first_of(",}", valueStart);
    }
    if (!value.empty()) return text.replace(valueStart, valueEnd - valueStart, value);
    // The extra 2 removes the ", " after the value, so only members that are not last can be
    // removed; data is the last one.
    return text.erase(at, valueEnd - at + 2);
}

TEST(AnalyticsService, AcceptsOnlyTheClientsDocumentShape) {
    struct Case {
        const char* label;
        std::string body;
        bool accepted;
    };
    // An empty replacement removes the member, while two escaped quotes make it an empty text.
    // Rows using substr(2) drop the opening "{ " to put another member in front. The text with a
    // NUL gives its length, 5, because a plain literal would end at the NUL.
    const std::vector<Case> cases = {
        {"the client's document", kValid, true},
        {"empty data", with("data", "{  }"), true},
        {"no country yet", with("country", "\"\""), true},
        {"empty", "", false},
        {"not JSON", "device=--&app=x", false},
        {"cut short", kValid.substr(0, 120), false},
        {"a list", "[" + kValid + "]", false},
        {"no device", with("device", ""), false},
        {"empty device", with("device", "\"\""), false},
        {"no app", with("app", ""), false},
        {"ts as text", with("ts", "\"1766620800\""), false},
        {"negative ts", with("ts", "-5"), false},
        {"fractional ts", with("ts", "1.5"), false},
        {"data as text", with("data", "\"x\""), false},
        {"nested value", with("data", "{ \"a\" : { \"b\" : 1 } }"), false},
        {"list value", with("data", "{ \"a\" : [1] }"), false},
        {"device as number", with("device", "7"), false},
        {"control character", with("country", "\"T\\u0001H\""), false},
        {"extra member", "{ \"admin\" : true, " + kValid.substr(2), false},
        {"repeated member", "{ \"app\" : \"x\", " + kValid.substr(2), false},
        {"over 4 KiB", with("data", "{ \"a\" : \"" + std::string(4100, 'x') + "\" }"), false},
        // The parser once took a NUL for the end and kept the document with what followed.
        {"a NUL and junk after it", kValid + std::string(1, '\0') + "junk", false},
        {"a NUL inside a text", with("country", std::string("\"T\0H\"", 5)), false},
        {"a second document", kValid + kValid, false},
        {"bytes after it", kValid + " x", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto document = AnalyticsService::check(c.body, error);
        EXPECT_EQ(static_cast<bool>(document), c.accepted) << c.label << ": " << error;
        if (!c.accepted) {
            // A refusal must also give a reason.
            EXPECT_FALSE(error.empty()) << c.label;
        }
    }
    std::string error;
    const auto document = AnalyticsService::check(kValid, error);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->device, "--");
    EXPECT_EQ(document->app, "com.corvane.pegloom");
    EXPECT_EQ(document->timestamp, 1766620800);
    // The text is kept byte for byte as received, not written out anew from the parsed values.
    EXPECT_EQ(document->text, kValid);
}

TEST(AnalyticsService, ARefusalQuotesAMemberNameAsPrintableAscii) {
    // Broken UTF-8 and a control character once went back raw, making the answer broken UTF-8.
    std::string error;
    EXPECT_FALSE(AnalyticsService::check("{ \"ab\xcf\\u0001\" : 1 }", error));
    // The stray byte and the escaped control character each become one question mark.
    EXPECT_EQ(error, "unexpected or repeated member \"ab??\"");
}

TEST(AnalyticsService, PostKeepsValidDocumentsAndAnswers400ForTheRest) {
    servicestest::RunningServer running;
    httplib::Client client = running.client();
    // The two documents differ only in their device, so the summary below has to count them as two
    // devices of one app.
    for (const std::string& body : {kValid, with("device", "\"other\"")}) {
        const auto answer = client.Post("/analytics", body, "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, "{\"stored\":true}");
    }
    // One body is not JSON, one lacks a member, and one exceeds the 4 KiB limit with nothing but
    // spaces.
    for (const std::string& body : {std::string("nonsense"), with("ts", ""), std::string(5000, ' ')}) {
        const auto answer = client.Post("/analytics", body, "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400) << body.substr(0, 60);
        EXPECT_NE(answer->body.find("\"error\""), std::string::npos);
    }
    const auto asGet = client.Get("/analytics");
    ASSERT_TRUE(asGet);
    EXPECT_EQ(asGet->status, 405);

    // A second service on the server's store, so it reads what the requests actually left there.
    AnalyticsService analytics(*running.store);
    const auto days = analytics.summary();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].app, "com.corvane.pegloom");
    // Five bodies were posted and two accepted, so a refused one that had been stored would show
    // up here.
    EXPECT_EQ(days[0].documents, 2);
    EXPECT_EQ(days[0].devices, 2);
}

}  // namespace
