#include "services/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace services {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

}  // namespace

// One database handle with its prepared statements, used by one thread at a time.
class SqliteStore::Connection : public StoreSession {
public:
    // Only the first connection may create the file: a reader opened after the file was
    // removed must not start an empty database in its place.
    Connection(const std::string& path, bool create) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            if (!create) throw StoreUnavailable("cannot open " + path + " again: " + message);
            throw StoreError("cannot open " + path + ": " + message);
        }
        // Another process writing the same file makes us wait instead of failing at once.
        sqlite3_busy_timeout(db_, 5000);
        try {
            exec("PRAGMA journal_mode=WAL");
            // WAL with NORMAL stays consistent after any crash; a power loss may drop the last
            // commits.
            exec("PRAGMA synchronous=NORMAL");
            // 64 MiB of page cache per connection keeps a large board's indexes in memory.
            exec("PRAGMA cache_size=-65536");
        } catch (const StoreError&) {
            sqlite3_close(db_);
            throw;
        }
    }
    ~Connection() override {
        statements_.clear();
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::vector<StoreRow> query(const std::string& sql, const std::vector<StoreValue>& params) override {
        sqlite3_stmt* statement = prepared(sql);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (static_cast<size_t>(sqlite3_bind_parameter_count(statement)) != params.size())
            throw StoreError("wrong number of parameters");
        for (size_t i = 0; i < params.size(); ++i) bind(statement, static_cast<int>(i) + 1, params[i]);

        std::vector<StoreRow> rows;
        const int columns = sqlite3_column_count(statement);
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                sqlite3_reset(statement);
                fail();
            }
            StoreRow row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) row.push_back(column(statement, c));
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    }

    // Runs `work` between `begin` and COMMIT; a throw rolls back and passes on.
    void transaction(const char* begin, const std::function<void(Connection&)>& work) {
        // Outside the try: when BEGIN fails there is no transaction to roll back. A failing COMMIT
        // is inside and does roll back.
        exec(begin);
        try {
            work(*this);
            exec("COMMIT");
        } catch (...) {
            // Called directly, not through exec(), so that a failing rollback can't replace the
            // exception being passed on.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

private:
    sqlite3_stmt* prepared(const std::string& sql) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second.get();
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &raw, nullptr) != SQLITE_OK) {
            fail();
        }
        return statements_.emplace(sql, Statement(raw)).first->second.get();
    }

    // The last failure as an exception: a full disk, a lock held too long by another process or a
    // file that cannot be opened is a passing state, not a fault of the request.
    [[noreturn]] void fail() const {
        const std::string message = sqlite3_errmsg(db_);
        switch (sqlite3_errcode(db_)) {
            case SQLITE_BUSY:
            case SQLITE_FULL:
            case SQLITE_CANTOPEN:
                throw StoreUnavailable(message);
            default:
                throw StoreError(message);
        }
    }

    static void bind(sqlite3_stmt* statement, int index, const StoreValue& value) {
        if (const auto* number = std::get_if<int64_t>(&value)) {
            sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
    }

    static StoreValue column(sqlite3_stmt* statement, int index) {
        switch (sqlite3_column_type(statement, index)) {
            case SQLITE_INTEGER:
                return static_cast<int64_t>(sqlite3_column_int64(statement, index));
            case SQLITE_NULL:
                return nullptr;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
                return std::string(text ? text : "",
                                   static_cast<size_t>(sqlite3_column_bytes(statement, index)));
            }
        }
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Statement> statements_;
};

SqliteStore::SqliteStore(const std::string& path)
    : path_(path),
      writer_(std::make_unique<Connection>(path, true)),
      readers_([this] { return std::make_unique<Connection>(path_, false); }, 0,
               std::chrono::milliseconds(0)) {
    struct stat file {};
    if (::stat(path_.c_str(), &file) != 0) throw StoreError("cannot find " + path_ + " after opening it");
    fileDevice_ = file.st_dev;
    fileInode_ = file.st_ino;
}

void SqliteStore::checkInPlace() const {
    struct stat file {};
    if (::stat(path_.c_str(), &file) != 0 || file.st_dev != fileDevice_ || file.st_ino != fileInode_)
        throw StoreUnavailable("the database file was removed or replaced; restart the service");
}

SqliteStore::~SqliteStore() = default;

// One queued write, living on the stack of the thread inside write(). The queue holds bare
// pointers to it, which stay valid because that thread doesn't leave before done is set.
struct SqliteStore::PendingWrite {
    const Work* work;
    std::exception_ptr error;
    bool done = false;
};

// The work may run on another caller's thread. It must not call write() on this store, since it
// would wait for the very commit it is part of.
void SqliteStore::write(const Work& work) {
    // Whoever finds no commit running commits everything queued so far, its own write included;
    // the others wait for that commit (or take the next turn).
    constexpr size_t kMostPerCommit = 256;
    PendingWrite mine{&work, nullptr};
    std::unique_lock<std::mutex> lock(queueLock_);
    queue_.push_back(&mine);
    while (!mine.done) {
        if (writing_) {
            written_.wait(lock);
            continue;
        }
        writing_ = true;
        // With 300 writes queued the first turn takes 256 and leaves 44. A thread whose own write
        // is among those 44 goes round the loop again.
        const size_t taken = std::min(queue_.size(), kMostPerCommit);
        std::vector<PendingWrite*> batch(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));
        // Writes that arrive during the commit can queue up and form the next batch.
        lock.unlock();
        commitTogether(batch);
        lock.lock();
        writing_ = false;
        // Set under the lock, because a waiter that sees done returns and its PendingWrite is
        // gone.
        for (PendingWrite* pending : batch) pending->done = true;
        written_.notify_all();
    }
    if (mine.error) std::rethrow_exception(mine.error);
}

void SqliteStore::commitTogether(const std::vector<PendingWrite*>& batch) {
    try {
        checkInPlace();
        // IMMEDIATE takes the file's write lock up front, so two processes never deadlock upgrading.
        writer_->transaction("BEGIN IMMEDIATE", [&](Connection& connection) {
            for (PendingWrite* pending : batch) {
                connection.exec("SAVEPOINT one_write");
                try {
                    (*pending->work)(connection);
                    connection.exec("RELEASE one_write");
                } catch (...) {
                    pending->error = std::current_exception();
                    connection.exec("ROLLBACK TO one_write");
                    connection.exec("RELEASE one_write");
                }
            }
        });
    } catch (...) {
        // Nothing of the batch was committed.
        for (PendingWrite* pending : batch) {
            if (!pending->error) pending->error = std::current_exception();
        }
    }
}

void SqliteStore::read(const Work& work) {
    checkInPlace();
    ConnectionPool<Connection>::Lease reader = readers_.lease();
    reader->transaction("BEGIN", [&](Connection& connection) { work(connection); });
}

void SqliteStore::prepareSchema(const std::vector<std::string>& statements) {
    write([&](StoreSession& session) {
        for (const std::string& statement : statements) session.query(statement);
    });
}

}  // namespace services
