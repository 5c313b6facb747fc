// PostgresStore: the store in a PostgreSQL database reached through libpq, for deployments where
// several service processes share one database. Connections are pooled; a write transaction that
// loses a deadlock or a serialization conflict to another process is run again. Connecting, every
// statement and the wait for a free connection have time limits: past them, and when the server
// is gone, the store answers StoreUnavailable instead of holding the caller.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "services/ConnectionPool.h"
#include "services/Store.h"

namespace services {

// How long the store waits for PostgreSQL, and how many connections it keeps.
struct PostgresLimits {
    // The connections open at once: one per concurrent request up to this many. 32 serves 32
    // submitting clients without queueing and leaves room under the server's stock
    // max_connections (100) for a second process and the operator.
    size_t connections = 32;
    std::chrono::milliseconds connect{5000};
    // Enforced by the server too (statement_timeout), so a slow statement is cancelled
    // cleanly; the client gives up a little later when the server does not answer at all.
    std::chrono::milliseconds statement{5000};
    std::chrono::milliseconds poolWait{2000};
};

class PostgresStore : public Store {
public:
    // `conninfo` is a libpq connection string or URI. Connects once to check it; throws
    // StoreError when that fails.
    explicit PostgresStore(const std::string& conninfo, PostgresLimits limits = PostgresLimits());
    ~PostgresStore() override;

    void write(const Work& work) override;
    void read(const Work& work) override;
    void prepareSchema(const std::vector<std::string>& statements) override;
    const char* kind() const override { return "postgresql"; }

private:
    class Connection;
    // Runs `work` in a transaction opened with `begin` on a leased connection.
    void transaction(const char* begin, const Work& work, bool retryConflicts);

    std::string conninfo_;
    PostgresLimits limits_;
    ConnectionPool<Connection> pool_;
};

}  // namespace services
