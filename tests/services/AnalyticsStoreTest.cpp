// The analytics service's store operations, a table of cases every store passes (see
// StoreCases.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/AnalyticsService.h"
#include "tests/services/StoreCases.h"
#include "tests/services/StoreFixtures.h"

namespace {

using services::AnalyticsService;

// Counted in microseconds, the unit keep() is given below. The LL suffix makes the product 64-bit:
// 86,400,000,000 would overflow a 32-bit int.
constexpr int64_t kDay = 86400LL * 1000000;
// 2025-12-24 23:59:59.5 UTC and the next moments.
constexpr int64_t kChristmasEve = 1766620799LL * 1000000 + 500000;

// Goes through check(), so the cases keep what the service itself accepted. The two arguments are
// pasted into the JSON unescaped and must hold no quote or backslash. The ts is fixed at midnight
// of 2025-12-25, so a day in the summary that differs from it can only come from the arrival time
// given to keep().
AnalyticsService::Document document(const std::string& app, const std::string& device) {
    std::string error;
    const auto checked = AnalyticsService::check(
        "{\"device\":\"" + device + "\",\"platform\":\"android\",\"country\":\"TH\",\"app\":\"" + app +
            "\",\"ts\":1766620800,\"data\":{\"coins\":3}}",
        error);
    // An ASSERT returns without a value and so compiles only in a void function. Here the failure
    // is recorded and an empty document goes back to the caller.
    EXPECT_TRUE(checked) << error;
    return checked.value_or(AnalyticsService::Document{});
}

struct StoreCase {
    const char* name;
    std::function<void(AnalyticsService&)> run;
};

const std::vector<StoreCase>& storeCases() {
    // Built on the first call and kept until the program ends, which analyticsCases() relies on:
    // its lambdas hold references to these elements.
    static const std::vector<StoreCase> cases = {
        {"NothingKeptSummarisesToNothing",
         [](AnalyticsService& analytics) { EXPECT_TRUE(analytics.summary().empty()); }},
        {"CountsDocumentsAndDistinctDevicesPerAppAndArrivalDay",
         [](AnalyticsService& analytics) {
             // Kept first, yet expected last in the summary, so the order must come from the app
             // name and not from arrival.
             analytics.keep(document("com.b", "d1"), kChristmasEve);
             analytics.keep(document("com.a", "d1"), kChristmasEve);
             analytics.keep(document("com.a", "d1"), kChristmasEve + 1);
             analytics.keep(document("com.a", "d2"), kChristmasEve + 2);
             analytics.keep(document("com.a", "d1"), kChristmasEve + 500000);  // midnight: the next day
             analytics.keep(document("com.a", "d2"), kChristmasEve + 600000);
             // The half second reaches midnight and kDay adds a whole day, so this arrives at
             // exactly 2025-12-26 00:00:00. The device d3 makes a day of its own.
             analytics.keep(document("com.a", "d3"), kChristmasEve + kDay + 500000);
             const auto days = analytics.summary();
             // Fatal, because the lines below index four elements.
             ASSERT_EQ(days.size(), 4u);
             EXPECT_EQ(days[0].app, "com.a");
             EXPECT_EQ(days[0].day, "2025-12-24");
             // com.a has d1, d1 and d2 before midnight: three documents from two devices. The
             // com.b document of the same moment must not be added to them.
             EXPECT_EQ(days[0].documents, 3);
             EXPECT_EQ(days[0].devices, 2);
             EXPECT_EQ(days[1].day, "2025-12-25");
             EXPECT_EQ(days[1].documents, 2);
             EXPECT_EQ(days[1].devices, 2);
             EXPECT_EQ(days[2].app, "com.a");
             EXPECT_EQ(days[2].day, "2025-12-26");
             EXPECT_EQ(days[3].app, "com.b");
             EXPECT_EQ(days[3].documents, 1);
         }},
        {"KeepsTheDocumentWholeWhateverItHolds",
         [](AnalyticsService& analytics) {
             std::string error;
             // The device holds a quote and a closing bracket that would end an SQL literal if the
             // text were pasted into a statement. The data adds Thai letters and escaped quotes.
             const std::string text =
                 "{ \"device\" : \"x'); DROP TABLE analytics_documents; --\", \"platform\" : \"android\", "
                 "\"country\" : \"\", \"app\" : \"com.a\", \"ts\" : 1, \"data\" : { \"k\" : \"ไทย "
                 "\\\"q\\\"\" } }";
             const auto checked = AnalyticsService::check(text, error);
             ASSERT_TRUE(checked) << error;
             analytics.keep(*checked, kChristmasEve);
             // The same document at the same microsecond counts again, so a store may not treat
             // the pair as a duplicate. The device still counts once.
             analytics.keep(*checked, kChristmasEve);
             const auto days = analytics.summary();
             ASSERT_EQ(days.size(), 1u);
             EXPECT_EQ(days[0].documents, 2);
             EXPECT_EQ(days[0].devices, 1);
         }},
    };
    return cases;
}

void runCase(services::Store& store, const StoreCase& storeCase) {
    AnalyticsService service(store);
    // The schema must be there before the case runs, and its statements must bear being run a
    // second time on the same store.
    store.prepareSchema(service.schema());
    store.prepareSchema(service.schema());  // a restart
    storeCase.run(service);
}

}  // namespace

namespace servicestest {

const std::vector<StoreCase>& analyticsCases() {
    static const std::vector<StoreCase> table = [] {
        std::vector<StoreCase> made;
        // Taken by reference on purpose: the lambda captures the element itself, which lives in
        // the static table of storeCases(). A copy made in the loop would be gone by the time the
        // case runs.
        for (const auto& analyticsCase : storeCases())
            made.push_back({analyticsCase.name,
                            [&analyticsCase](services::Store& store) { runCase(store, analyticsCase); }});
        return made;
    }();
    return table;
}

}  // namespace servicestest
