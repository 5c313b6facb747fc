// Every store case on PostgreSQL, in one test so that one server (started on first use, stopped
// when the process ends) serves them all; each case gets a new database. And the time limits, on
// a server of their own that the test freezes.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "services/PostgresStore.h"
#include "tests/services/StoreCases.h"
#include "tests/services/StoreFixtures.h"
#include "tests/support/PostgresServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(PostgresStore, EveryStoreCase) {
    for (const auto* table : {&servicestest::storeInterfaceCases(), &servicestest::leaderboardCases(),
                              &servicestest::analyticsCases(), &servicestest::leaderboardAdminCases()}) {
        for (const servicestest::StoreCase& storeCase : *table) {
            SCOPED_TRACE(storeCase.name);
            std::string why;
            bool skip = false;
            auto store = servicestest::makePostgresStore(why, skip);
            if (skip) GTEST_SKIP() << "PostgreSQL cannot run here, its cases are skipped: " << why;
            ASSERT_TRUE(store) << why;
            storeCase.run(*store);
        }
    }
}

// The server's processes (the main one and its children) stopped with SIGSTOP while it lives, as
// a server that hangs without closing its connections.
class Frozen {
public:
    explicit Frozen(int postmaster) {
        pids_.push_back(postmaster);
        DIR* proc = opendir("/proc");
        while (dirent* entry = proc ? readdir(proc) : nullptr) {
            std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
            int pid = 0, parent = 0;
            std::string name;
            char state = 0;
            if (stat >> pid >> name >> state >> parent && parent == postmaster) pids_.push_back(pid);
        }
        if (proc) closedir(proc);
        for (int pid : pids_) kill(pid, SIGSTOP);
    }
    ~Frozen() {
        for (int pid : pids_) kill(pid, SIGCONT);
    }

private:
    std::vector<int> pids_;
};

services::PostgresLimits shortLimits(size_t connections) {
    services::PostgresLimits limits;
    limits.connections = connections;
    limits.connect = milliseconds(300);
    limits.statement = milliseconds(300);
    limits.poolWait = milliseconds(300);
    return limits;
}

// How long `call` took to throw StoreUnavailable; fails the test when it threw nothing else.
milliseconds untilUnavailable(const std::function<void()>& call) {
    const auto started = Clock::now();
    EXPECT_THROW(call(), services::StoreUnavailable);
    return std::chrono::duration_cast<milliseconds>(Clock::now() - started);
}

TEST(PostgresStore, GivesUpAfterItsLimitsAndRecoversWhenTheServerAnswersAgain) {
    std::string why;
    bool skip = false;
    auto server = testing_support::PostgresServer::start("-c fsync=off", why, skip);
    if (skip) GTEST_SKIP() << "PostgreSQL cannot run here: " << why;
    ASSERT_TRUE(server) << why;
    services::PostgresStore store(server->conninfo(), shortLimits(1));
    const auto selectOne = [&] { store.read([](services::StoreSession& s) { s.query("SELECT 1"); }); };
    // A generous bound: the limits are 300 ms (and 500 ms of grace for the server's own cancel).
    const milliseconds bound(3000);

    // A slow statement is cancelled by the server; the connection stays usable.
    EXPECT_LT(untilUnavailable(
                  [&] { store.read([](services::StoreSession& s) { s.query("SELECT pg_sleep(5)"); }); }),
              bound);
    selectOne();

    // While the one connection is lent, another caller waits only the pool's limit.
    std::promise<void> release;
    std::promise<void> holding;
    std::thread holder([&] {
        store.read([&](services::StoreSession&) {
            holding.set_value();
            release.get_future().wait();
        });
    });
    holding.get_future().wait();
    EXPECT_LT(untilUnavailable(selectOne), bound);
    release.set_value();
    holder.join();

    {
        const Frozen frozen(server->pid());
        // A statement on an open connection, and a new connection, to a server that does not answer.
        EXPECT_LT(untilUnavailable(selectOne), bound);
        EXPECT_LT(
            untilUnavailable([&] { services::PostgresStore another(server->conninfo(), shortLimits(1)); }),
            bound);
    }
    // The connection given up is opened again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        try {
            selectOne();
            break;
        } catch (const services::StoreUnavailable&) {
            std::this_thread::sleep_for(milliseconds(100));
        }
    }
    selectOne();
}

}  // namespace
