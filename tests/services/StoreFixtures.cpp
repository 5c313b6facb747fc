/*
 * Creates a separate store for each call. An SQLite store gets its own temporary directory; a
 * PostgreSQL store gets its own database on a server that all calls in the process share.
 */
#include "tests/services/StoreFixtures.h"

#include <libpq-fe.h>

#include <atomic>

#include "services/PostgresStore.h"
#include "services/SqliteStore.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/TemporaryDirectory.h"

namespace servicestest {

namespace {

class TemporarySqliteStore : public services::SqliteStore {
public:
    // The base class is initialised before the member, so the path is read while `directory` still
    // owns the object; the move comes after.
    explicit TemporarySqliteStore(std::unique_ptr<TemporaryDirectory> directory)
        : SqliteStore(directory->path + "store.sqlite"), directory_(std::move(directory)) {}

private:
    std::unique_ptr<TemporaryDirectory> directory_;  // destroyed after the store closes
};

struct SharedPostgres {
    std::unique_ptr<testing_support::PostgresServer> server;
    std::string why;
    bool skip = false;
};

// The static is initialised once, even with several threads calling. A failed start is kept as
// well, so later calls report the same reason without trying again.
SharedPostgres& sharedPostgres() {
    static SharedPostgres shared = [] {
        SharedPostgres started;
        // The tests make many small transactions; durability is not what they check.
        started.server = testing_support::PostgresServer::start("-c fsync=off -c synchronous_commit=off",
                                                                started.why, started.skip);
        return started;
    }();
    return shared;
}

}  // namespace

std::unique_ptr<services::Store> makeSqliteStore() {
    return std::make_unique<TemporarySqliteStore>(std::make_unique<TemporaryDirectory>());
}

std::unique_ptr<services::Store> makePostgresStore(std::string& why, bool& skip) {
    SharedPostgres& shared = sharedPostgres();
    skip = shared.skip;
    if (!shared.server) {
        why = shared.why;
        return nullptr;
    }
    static std::atomic<int> next{0};
    // Names run "case_1", "case_2" and so on, which is enough because the server belongs to this
    // process.
    const std::string database = "case_" + std::to_string(++next);
    PGconn* admin = PQconnectdb(shared.server->conninfo().c_str());
    PGresult* made = PQexec(admin, ("CREATE DATABASE " + database).c_str());
    // A failed connection ends here too: PQexec then returns null, which PQresultStatus reports as
    // a fatal error.
    const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
    // The message belongs to the connection, so it is copied before PQfinish frees it.
    if (!ok) why = std::string("CREATE DATABASE failed: ") + PQerrorMessage(admin);
    PQclear(made);
    PQfinish(admin);
    if (!ok) return nullptr;
    return std::make_unique<services::PostgresStore>(shared.server->conninfo() + " dbname=" + database);
}

}  // namespace servicestest
