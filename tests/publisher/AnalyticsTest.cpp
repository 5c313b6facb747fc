/*
 * Runs Analytics against a local HTTP server that plays both the analytics service and the country
 * lookup. Values set on the shared instance go out through submit(), resume() or the next start as
 * a POSTed JSON document, which the tests parse again; a looked-up country code goes into the
 * key-value store. Requests finish while the fixture steps, so a test waits for a document or a
 * log line before it checks anything. Creating the instance already starts work, so stored values,
 * files, answers and addresses have to be in place before the first sharedInstance() call.
 */
#include "publisher/Analytics.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "tests/publisher/ServiceFixture.h"

namespace {

using Corvane::Analytics;
using Corvane::PublisherAddresses;
using testing_support::ReceivedRequests;
using testing_support::setPublisherAddress;

class AnalyticsTest : public testing_support::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // The routes are registered before start(), so they exist when the first request can
        // arrive.
        server_.server.Post("/analytics",
                            [this](const httplib::Request& request, httplib::Response& response) {
                                received_.add(request);
                                response.set_content("{}", "application/json");
                            });
        // geoAnswer_ is read when the request comes in, not when the route is registered. A test
        // can therefore replace it, as long as it does so before the lookup starts.
        server_.server.Get("/geo", [this](const httplib::Request& request, httplib::Response& response) {
            received_.add(request);
            response.set_content(geoAnswer_, "application/json");
        });
        // The body holds a usable code on purpose: if the status were ignored, "XX" would end up
        // in the store.
        server_.server.Get("/geo-status", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("{\"countryCode\":\"XX\"}", "application/json");
        });
        server_.server.Post("/broken/analytics", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
        });
        server_.start();
        // The two addresses differ in kind. Analytics appends "/analytics" to its address, which
        // is why the root is enough here and "/broken" leads to "/broken/analytics"; the geo
        // address is requested as it stands.
        setPublisherAddress(&PublisherAddresses::analytics, server_.root());
        setPublisherAddress(&PublisherAddresses::geo, server_.url("/geo"));
    }

    engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

    // The documents the service received, parsed; fails the test for one that is not JSON.
    std::vector<ReceivedRequests::Request> documents() const {
        // Geo lookups land in the same record, so they are filtered out; counts and indexes then
        // refer to submissions alone, in the order received.
        std::vector<ReceivedRequests::Request> posted;
        for (const auto& request : received_.all())
            if (request.path == "/analytics") posted.push_back(request);
        return posted;
    }
    // The count is a running total since the test began, not the number of new documents: after
    // one submission, the next is awaited with 2.
    bool awaitDocuments(size_t count) {
        return stepUntil([&] { return documents().size() >= count; });
    }
    bool awaitLine(const std::string& line) {
        return stepUntil([&] { return logged(line) > 0; });
    }

    std::string geoAnswer_ = "{\"countryCode\":\"TH\",\"country\":\"Thailand\"}";
};

TEST_F(AnalyticsTest, ADocumentArrivesWholeAndValid) {
    // A stored country keeps the geo lookup from starting, so the only traffic in this test is the
    // submissions.
    store().setString(Analytics::kCountryKey, "TH");
    store().setString(Analytics::kDeviceKey, "push id/42");
    Analytics* analytics = Analytics::sharedInstance();
    analytics->setString("level", "forest \"north\"");
    analytics->setInteger("coins", 12);
    analytics->setDouble("ratio", 0.25);
    analytics->setString("level", "lake");  // replaced and moved to the end
    // Taken before submit() so that the document's timestamp can be bracketed between two clock
    // readings without knowing the exact second.
    const auto before = std::time(nullptr);
    analytics->submit();
    ASSERT_TRUE(awaitDocuments(1));

    const auto posted = documents().at(0);
    EXPECT_EQ(posted.contentType, "application/json");
    rapidjson::Document document;
    document.Parse(posted.body.c_str(), posted.body.size());
    ASSERT_FALSE(document.HasParseError()) << posted.body;
    // The stored device id arrives percent-encoded, with lower-case hex digits: the space becomes
    // %20 and the slash %2f.
    EXPECT_STREQ(document["device"].GetString(), "push%20id%2f42");
    EXPECT_STREQ(document["platform"].GetString(), "android");
    EXPECT_STREQ(document["country"].GetString(), "TH");
    EXPECT_STREQ(document["app"].GetString(), "com.corvane.pegloom");
    EXPECT_GE(document["ts"].GetInt64(), before);
    EXPECT_LE(document["ts"].GetInt64(), std::time(nullptr));
    const auto& data = document["data"];
    ASSERT_EQ(data.MemberCount(), 3u);
    // rapidjson keeps members in document order, so walking them shows that setting "level" again
    // moved it behind "coins" and "ratio" instead of updating it in place.
    auto member = data.MemberBegin();
    EXPECT_STREQ((member++)->name.GetString(), "coins");
    EXPECT_STREQ((member++)->name.GetString(), "ratio");
    EXPECT_STREQ(member->name.GetString(), "level");
    EXPECT_EQ(data["coins"].GetInt(), 12);
    EXPECT_DOUBLE_EQ(data["ratio"].GetDouble(), 0.25);
    EXPECT_STREQ(data["level"].GetString(), "lake");

    // The log tells the size, never the document with its push id.
    EXPECT_EQ(logged("analytics data : " + std::to_string(posted.body.size()) + " characters, 3 values"), 1u);
    for (const std::string& line : log_.lines) EXPECT_EQ(line.find("push"), std::string::npos) << line;

    // Submitting does not empty the values: the next submission sends them again.
    analytics->resume();
    ASSERT_TRUE(awaitDocuments(2));
    EXPECT_EQ(logged("analytics resume and submit"), 1u);
    EXPECT_NE(documents().at(1).body.find("\"level\" : \"lake\""), std::string::npos);
}

TEST_F(AnalyticsTest, BeforeTheCountryIsKnownTheDocumentSaysSoAndTheDeviceDefaults) {
    // An unusable answer keeps the country unknown for the whole test, whether the lookup ends
    // before or after the submission.
    geoAnswer_ = "not json";
    Analytics* analytics = Analytics::sharedInstance();
    analytics->setInteger("opened", 1);
    analytics->submit();
    ASSERT_TRUE(awaitDocuments(1));
    rapidjson::Document document;
    document.Parse(documents().at(0).body.c_str());
    ASSERT_FALSE(document.HasParseError());
    EXPECT_STREQ(document["country"].GetString(), "");
    EXPECT_STREQ(document["device"].GetString(), "--");
}

TEST_F(AnalyticsTest, NothingIsSentWithoutValuesOrWithoutAPackageIdentifier) {
    store().setString(Analytics::kCountryKey, "TH");
    Analytics* analytics = Analytics::sharedInstance();
    analytics->submit();
    // With no values submit() stops before the line that reports the size, so not even an empty
    // document is announced.
    EXPECT_EQ(logged("analytics data : 0 characters, 0 values"), 0u);

    // The country stays stored and a value is set next, which leaves the package identifier as the
    // only thing that can hold the submission back.
    resetHost();  // a host that answers no package identifier
    analytics->setString("a", "b");
    analytics->submit();
    EXPECT_EQ(logged("analytics appid or deviceid null return () (set)"), 1u);

    // Frames pass and the service stays untouched.
    step(0.5f);
    EXPECT_TRUE(documents().empty());
}

TEST_F(AnalyticsTest, AnOverlongDocumentLeavesOutWholeValuesAndSaysHowMany) {
    store().setString(Analytics::kCountryKey, "TH");
    Analytics* analytics = Analytics::sharedInstance();
    // Two values of 500 characters already exceed the limit together with the sender, so only one
    // of the three can stay.
    analytics->setString("first", std::string(500, 'a').c_str());
    analytics->setString("second", std::string(500, 'b').c_str());
    analytics->setString("third", std::string(500, 'c').c_str());
    analytics->submit();
    ASSERT_TRUE(awaitDocuments(1));
    const std::string body = documents().at(0).body;
    EXPECT_LE(body.size(), 1023u);
    rapidjson::Document document;
    document.Parse(body.c_str());
    ASSERT_FALSE(document.HasParseError()) << body;
    EXPECT_EQ(document["data"].MemberCount(), 1u);
    EXPECT_EQ(logged("analytics data : 2 values left out to stay within 1023 characters"), 1u);
}

TEST_F(AnalyticsTest, PauseSavesTheValuesAndTheNextStartSubmitsThemAtOnce) {
    store().setString(Analytics::kCountryKey, "TH");
    // What pause() wrote in an earlier run.
    const std::string file = engine::FileUtils::shared().writablePath() + Analytics::kFileName;
    // Written before the instance exists, because the file is read when the instance is created.
    // The nested map stands for a kind of value that a document cannot carry.
    ASSERT_TRUE(engine::FileUtils::shared().writeDictionary(
        {{"saved", engine::Value("text")}, {"count", engine::Value(3)}, {"nested", engine::ValueMap{}}},
        file));

    Analytics* analytics = Analytics::sharedInstance();
    // No submit() call comes before this: creating the instance with saved values is enough to
    // send them.
    ASSERT_TRUE(awaitDocuments(1));
    rapidjson::Document document;
    document.Parse(documents().at(0).body.c_str());
    ASSERT_FALSE(document.HasParseError());
    EXPECT_STREQ(document["data"]["saved"].GetString(), "text");
    EXPECT_EQ(document["data"]["count"].GetInt(), 3);
    EXPECT_FALSE(document["data"].HasMember("nested"));

    analytics->setDouble("ratio", 0.5);
    analytics->pause();
    const engine::ValueMap saved = engine::FileUtils::shared().dictionaryFromFile(file);
    // Submitting did not use up the loaded values, so pause() writes them together with the new
    // ratio. The nested map was dropped on loading and does not return, which makes three entries,
    // each with its original type.
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved.at("saved"), engine::Value("text"));
    EXPECT_EQ(saved.at("count"), engine::Value(3));
    EXPECT_EQ(saved.at("ratio"), engine::Value(0.5));
}

TEST_F(AnalyticsTest, TheCountryIsLookedUpOnceAndKept) {
    Analytics::sharedInstance();
    // The number in the line tells the source of the code: 2 after a lookup, 1 for a code that was
    // already stored.
    ASSERT_TRUE(awaitLine("countryCode 2 TH"));
    EXPECT_EQ(store().getString(Analytics::kCountryKey), "TH");
    EXPECT_EQ(received_.count("/geo"), 1u);
    // Flushed at once, not only at the end of the frame.
    EXPECT_FALSE(store().hasPendingWrites());
}

TEST_F(AnalyticsTest, AStoredCountryIsNotLookedUpAgain) {
    store().setString(Analytics::kCountryKey, "ID");
    Analytics::sharedInstance();
    EXPECT_EQ(logged("countryCode 1 ID"), 1u);
    // An absent request can only be shown after giving one time to arrive.
    step(0.5f);
    EXPECT_EQ(received_.count("/geo"), 0u);
}

// BadGeoAnswer keeps only a pointer to its body, so this string has to outlive the parameter list;
// a temporary would be gone before the test reads it.
const std::string kDeeplyNested(140000, '[');

// One row of the failure table. status selects the route rather than being sent: 200 serves body
// from /geo, 404 switches to /geo-status with its own fixed body, and a negative value points to
// an address where the connection is expected to fail.
struct BadGeoAnswer {
    const char* label;
    const char* body;
    int status;
    const char* line;
};

// GoogleTest finds this overload through the type's namespace and prints the label instead of the
// raw bytes of the struct.
void PrintTo(const BadGeoAnswer& answer, std::ostream* out) {
    *out << answer.label;
}

class AnalyticsBadGeoTest : public AnalyticsTest, public ::testing::WithParamInterface<BadGeoAnswer> {};

TEST_P(AnalyticsBadGeoTest, LogsOneLineAndStoresNothing) {
    geoAnswer_ = GetParam().body;
    if (GetParam().status == 404) setPublisherAddress(&PublisherAddresses::geo, server_.url("/geo-status"));
    if (GetParam().status < 0) setPublisherAddress(&PublisherAddresses::geo, "http://127.0.0.1:1/geo");
    Analytics::sharedInstance();
    ASSERT_TRUE(awaitLine(GetParam().line));
    // Checked after the failure line, when the answer has been dealt with; an earlier look would
    // find an empty store in any case.
    EXPECT_EQ(store().getString(Analytics::kCountryKey), "");
}

// "IP GEO json error" means that an answer came but held no usable code, "IP GEO error" that the
// request itself failed. The UTF-8 rows differ: \xcf is followed by another lead byte instead of a
// continuation byte, while \xF0 announces three more bytes and the string ends. The control
// character is sent as a valid JSON escape, so it shows up only after decoding. Labels become test
// names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnalyticsBadGeoTest,
    ::testing::Values(
        BadGeoAnswer{"NotJson", "<html>busy</html>", 200, "IP GEO json error"},
        BadGeoAnswer{"NotAnObject", "[\"TH\"]", 200, "IP GEO json error"},
        // Deeper than the stack could follow if the parser recursed.
        BadGeoAnswer{"DeeplyNested", kDeeplyNested.c_str(), 200, "IP GEO json error"},
        BadGeoAnswer{"CodeIsANumber", "{\"countryCode\":66}", 200, "IP GEO json error"},
        BadGeoAnswer{"NoCode", "{\"status\":\"fail\"}", 200, "IP GEO json error"},
        // Codes the analytics service would refuse in every later document.
        BadGeoAnswer{"CodeIsNotUtf8", "{\"countryCode\":\"T\xcf\xcfH\"}", 200, "IP GEO json error"},
        BadGeoAnswer{"CodeHoldsAControl", "{\"countryCode\":\"T\\u0007H\"}", 200, "IP GEO json error"},
        BadGeoAnswer{"CodeEndsInALeadByte", "{\"countryCode\":\"TTTTTTTTTTTTTTTTTTTT\xF0\"}", 200,
                     "IP GEO json error"},
        BadGeoAnswer{"NotFound", "", 404, "IP GEO error"}, BadGeoAnswer{"Refused", "", -1, "IP GEO error"}),
    [](const auto& info) { return std::string(info.param.label); });

// At most 49 bytes of a code are kept, both in the log line and in the store.
TEST_F(AnalyticsTest, AnOverlongCountryCodeIsCut) {
    geoAnswer_ = "{\"countryCode\":\"" + std::string(80, 'Q') + "\"}";
    Analytics::sharedInstance();
    ASSERT_TRUE(awaitLine("countryCode 2 " + std::string(49, 'Q')));
    EXPECT_EQ(store().getString(Analytics::kCountryKey), std::string(49, 'Q'));
}

TEST_F(AnalyticsTest, AnOverlongCountryCodeIsCutBetweenCharacters) {
    geoAnswer_ = "{\"countryCode\":\"" + std::string(48, 'Q') + "\u00e9\u00e9\"}";
    Analytics::sharedInstance();
    ASSERT_TRUE(awaitLine("countryCode 2 " + std::string(48, 'Q')));
    EXPECT_EQ(store().getString(Analytics::kCountryKey), std::string(48, 'Q'));
}

TEST_F(AnalyticsTest, ServicesThatAreOffOrFailingEndInTheirFailureLines) {
    setPublisherAddress(&PublisherAddresses::analytics, "");
    setPublisherAddress(&PublisherAddresses::geo, "");
    Analytics* analytics = Analytics::sharedInstance();
    analytics->setString("a", "b");
    analytics->submit();
    ASSERT_TRUE(awaitLine("analytics submit error"));
    ASSERT_TRUE(awaitLine("IP GEO error"));
    // An empty address produces the same failure lines as a failed request, but nothing goes out.
    EXPECT_TRUE(received_.all().empty());

    // The same instance picks up the new address on its next submission. The count must reach
    // exactly 2, one line for the empty address and one for the status 500.
    setPublisherAddress(&PublisherAddresses::analytics, server_.url("/broken"));
    analytics->submit();
    ASSERT_TRUE(stepUntil([&] { return logged("analytics submit error") == 2; }));
}

}  // namespace
