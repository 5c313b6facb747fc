// Every store case on SQLite, each as its own test on a fresh store; and what the store does when
// its file goes away under it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "services/LeaderboardService.h"
#include "services/ServiceServer.h"
#include "services/SqliteStore.h"
#include "tests/services/StoreCases.h"
#include "tests/services/StoreFixtures.h"
#include "tests/support/TemporaryDirectory.h"

namespace servicestest {

// Test output names the case instead of dumping its bytes.
void PrintTo(const StoreCase& storeCase, std::ostream* out) {
    *out << storeCase.name;
}

}  // namespace servicestest

namespace {

using servicestest::StoreCase;

// The single body below runs once per StoreCase; the instantiations further down supply the
// tables, and their prefixes keep the groups apart in the test names.
class SqliteStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(SqliteStore, Case) {
    auto store = servicestest::makeSqliteStore();
    GetParam().run(*store);
}

// The name becomes part of the test's name, so it must be unique within its table and hold only
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<StoreCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Store, SqliteStore, ::testing::ValuesIn(servicestest::storeInterfaceCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Leaderboard, SqliteStore, ::testing::ValuesIn(servicestest::leaderboardCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Analytics, SqliteStore, ::testing::ValuesIn(servicestest::analyticsCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(LeaderboardAdmin, SqliteStore,
                         ::testing::ValuesIn(servicestest::leaderboardAdminCases()), caseName);

// A file removed or replaced while the store runs: every later write and read is refused as
// unavailable (503 through HTTP), and no empty database takes the file's place.
TEST(SqliteStoreFile, RemovedOrReplacedIsUnavailableAndNeverStartedAfresh) {
    namespace fs = std::filesystem;
    using services::LeaderboardService;
    // One way of losing the file, combined with one state of the store's connections at that
    // moment.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        bool readBefore;  // a reader connection is already pooled, or must be opened afterwards
        // Whether the path exists once the refused calls are over: a removed file must stay away,
        // while a replaced one is still there as the other database.
        bool fileAfter;
    };
    // fs::remove returns false for a file that is not there, so the two side files may be absent
    // without failing the test.
    const auto remove = [](const std::string& path) {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    };
    // The inner block destroys the second store before its file is renamed. The rename then
    // overwrites the path, which names a different database from the one the first store opened.
    const auto replace = [](const std::string& path) {
        { services::SqliteStore other(path + ".other"); }
        fs::rename(path + ".other", path);
    };
    const std::vector<Case> cases = {
        {"removed", remove, false, false},
        {"removed, reader pooled", remove, true, false},
        {"replaced", replace, false, true},
        {"replaced, reader pooled", replace, true, true},
    };
    const LeaderboardService::Board board{"pegloom", "p0_c0_s0", ""};
    const LeaderboardService::NewPlayer player{"Ann", "", "android", ""};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        const std::string path = directory.path + "store.sqlite";
        services::SqliteStore store(path);
        LeaderboardService service(store);
        store.prepareSchema(service.schema());
        // Puts one entry on the board while the file is still in place, so the read below has
        // exactly one row to find.
        service.registerAndSubmit(board, {70, false}, player);
        if (c.readBefore) {
            EXPECT_EQ(service.best(board, 5, false).size(), 1u);
        }

        // From here the store object lives on without its file. One write and two different reads
        // must each be refused, not just the first call after the change.
        c.change(path);
        EXPECT_THROW(service.registerAndSubmit(board, {60, false}, player), services::StoreUnavailable);
        EXPECT_THROW(service.best(board, 5, false), services::StoreUnavailable);
        EXPECT_THROW(service.rank(board, {60, false}), services::StoreUnavailable);
        // Checked after the write and the reads, since any of them could have created a new file
        // at the path.
        EXPECT_EQ(fs::exists(path), c.fileAfter);

        // The same service and store now answer over HTTP, which shows how the exception reaches a
        // client.
        services::ServiceServer::Config config;
        config.threads = 2;
        services::ServiceServer server(config);
        server.add(service);
        // Port 0 lets the system pick a free port, and bind returns the one chosen, so it is known
        // before the client is made.
        const int port = server.bind("127.0.0.1", 0);
        std::thread serving([&] { server.run(); });
        httplib::Client client("127.0.0.1", port);
        const auto submitted =
            client.Post("/leaderboard/score2.php",
                        "game=pegloom&leaderboard=p0_c0_s0&event_id=&score=5&highToLow=0&displayname=Bo",
                        "application/x-www-form-urlencoded");
        const auto listed = client.Post(
            "/leaderboard/"
            "leaderboard.php?func=bestHighScore&game=pegloom&leaderboard=p0_c0_s0&numOfRecords=5&"
            "highToLow=0&event_id=",
            "", "application/x-www-form-urlencoded");
        // The server is stopped and its thread joined before the ASSERT below: a failing ASSERT
        // returns from the test, and destroying a thread that is still joinable would end the
        // whole process.
        server.stop();
        serving.join();
        // A request that got no answer gives an empty result, whose status must not be read.
        ASSERT_TRUE(submitted && listed);
        EXPECT_EQ(submitted->status, 503);
        EXPECT_EQ(submitted->get_header_value("Retry-After"), "1");
        EXPECT_EQ(listed->status, 503);
    }
}

}  // namespace
