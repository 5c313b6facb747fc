// `pegloom-services analytics-summary` and the start-up checks of --events and --banners, run as
// the real program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "services/AnalyticsService.h"
#include "services/SqliteStore.h"
#include "tests/support/PegloomProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using testing_support::runProgram;

// Fills the database in this process, then lets the real program read the same file, so the two
// share nothing but what was stored on disk.
TEST(AnalyticsSummaryCommand, PrintsDocumentsAndDevicesPerAppAndDay) {
    TemporaryDirectory dir;
    const std::string db = dir.path + "services.sqlite";
    {
        // Lives only in the inner block, so the store is destroyed before the program opens the
        // same file.
        services::SqliteStore store(db);
        services::AnalyticsService analytics(store);
        store.prepareSchema(analytics.schema());
        std::string error;
        // The repeated d1 makes the two counts differ: three documents, two devices.
        for (const char* device : {"d1", "d1", "d2"}) {
            const auto document = services::AnalyticsService::check(
                std::string("{\"device\":\"") + device +
                    "\",\"platform\":\"android\",\"country\":\"\",\"app\":\"com.a\",\"ts\":1,\"data\":{}}",
                error);
            ASSERT_TRUE(document) << error;
            // The document's own ts is 1, a second into 1970, so the day printed below must come
            // from this arrival time.
            analytics.keep(*document, 1766620800LL * 1000000);  // 2025-12-25 UTC
        }
    }
    const auto run = runProgram(PEGLOOM_SERVICES_BINARY, {"analytics-summary", "--db", db}, dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Compared whole, so the tabs, the heading and the final newline are part of what the command
    // promises.
    EXPECT_EQ(run.out, "app\tday\tdocuments\tdevices\ncom.a\t2025-12-25\t3\t2\n");
}

// The database file does not exist beforehand. The command must still exit with 0 and print its
// heading, not fail on a missing table.
TEST(AnalyticsSummaryCommand, AnEmptyStoreHasOnlyTheHeading) {
    TemporaryDirectory dir;
    const auto run =
        runProgram(PEGLOOM_SERVICES_BINARY, {"analytics-summary", "--db", dir.path + "new.sqlite"}, dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "app\tday\tdocuments\tdevices\n");
}

TEST(ServicesStart, RefusesAnEventsFileOrBannerFolderItCannotUse) {
    TemporaryDirectory dir;
    // Valid JSON of the wrong shape, so the refusal is about the array and not about parsing. The
    // temporary stream closes at the end of the statement, which puts the text on disk before the
    // program reads it.
    std::ofstream(dir.path + "events.json") << "[1, 2]";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c : std::vector<Case>{
             {{"--events", dir.path + "events.json"}, "the events file must be an object of app ids"},
             {{"--events", dir.path + "missing.json"}, "cannot read the events file"},
             {{"--banners", dir.path + "missing"}, "cannot list the banner folder"},
             {{"--events"}, "--events needs a value"},
         }) {
        // Port 0 lets the system pick a free port, so a case cannot fail because another program
        // holds the port.
        std::vector<std::string> args = {"--db", dir.path + "s.sqlite", "--listen", "127.0.0.1:0"};
        // Appended last, so that a bare --events is the final argument and has nothing after it to
        // take as its value.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = runProgram(PEGLOOM_SERVICES_BINARY, args, dir.path);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace
