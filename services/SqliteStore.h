// SqliteStore: the store in one SQLite file (WAL). Writes from this process go one at a time
// through a single connection; reads run in parallel on pooled connections that see the last
// commit. Other processes may open the same file, but several service processes belong on
// PostgreSQL.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/Store.h"

namespace services {

class SqliteStore : public Store {
public:
    // Opens or creates the file. Throws StoreError when it cannot be opened.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;

    void write(const Work& work) override;
    void read(const Work& work) override;
    void prepareSchema(const std::vector<std::string>& statements) override;
    const char* kind() const override { return "sqlite"; }

private:
    class Connection;
    std::unique_ptr<Connection> leaseReader();
    void giveBack(std::unique_ptr<Connection> connection);

    std::string path_;
    std::mutex writeLock_;
    std::unique_ptr<Connection> writer_;
    std::mutex readersLock_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
};

}  // namespace services
