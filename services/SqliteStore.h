// SqliteStore: the store in one SQLite file (WAL). Writes from this process go through a single
// connection, and writes that arrive while one is being committed are committed together (each in
// its own savepoint, so one that fails leaves the others standing); reads run in parallel on
// pooled connections that see the last commit. Other processes may open the same file, but
// several service processes belong on PostgreSQL. A store whose file is removed or replaced while
// it runs answers StoreUnavailable from then on instead of starting an empty database.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/ConnectionPool.h"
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
    struct PendingWrite;
    // Runs `batch` in one transaction on the writer connection; fills in each one's error.
    void commitTogether(const std::vector<PendingWrite*>& batch);
    // Throws StoreUnavailable unless the file at the path is still the one opened at start.
    void checkInPlace() const;

    std::string path_;
    dev_t fileDevice_ = 0;
    ino_t fileInode_ = 0;
    std::unique_ptr<Connection> writer_;
    ConnectionPool<Connection> readers_;
    std::mutex queueLock_;
    std::condition_variable written_;
    std::vector<PendingWrite*> queue_;
    bool writing_ = false;
};

}  // namespace services
