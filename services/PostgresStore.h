// PostgresStore: the store in a PostgreSQL database reached through libpq, for deployments where
// several service processes share one database. Connections are pooled; a write transaction that
// loses a deadlock or a serialization conflict to another process is run again.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/Store.h"

namespace services {

class PostgresStore : public Store {
public:
    // `conninfo` is a libpq connection string or URI. Connects once to check it; throws
    // StoreError when that fails. At most `maxConnections` are open at a time.
    explicit PostgresStore(const std::string& conninfo, size_t maxConnections = 16);
    ~PostgresStore() override;

    void write(const Work& work) override;
    void read(const Work& work) override;
    void prepareSchema(const std::vector<std::string>& statements) override;
    const char* kind() const override { return "postgresql"; }

private:
    class Connection;
    std::unique_ptr<Connection> lease();
    void giveBack(std::unique_ptr<Connection> connection);
    // Runs `work` in a transaction opened with `begin` on a leased connection.
    void transaction(const char* begin, const Work& work, bool retryConflicts);

    std::string conninfo_;
    size_t maxConnections_;
    std::mutex lock_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    size_t open_ = 0;
};

}  // namespace services
