// KeyValueStore: typed integer, boolean and text settings kept in an SQLite file. Writes are
// buffered and committed together in one transaction at the next flush or the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // The game's store, "<writable path>pegloom.sqlite", opened on first use.
    static KeyValueStore& shared();
    // Called by the director after every frame: commits the shared store's pending writes, if it
    // was ever opened. Does nothing when nothing is pending.
    static void endFrame();

    // A file that is not a store or is damaged is moved aside as "<path>.corrupt-<UTC time>" and a
    // fresh store started; a store that cannot be opened at all keeps values in memory for the
    // session. Either case logs one line.
    explicit KeyValueStore(const std::string& path);
    // Commits what is still pending.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // ---- reading (pending writes included) ----
    // A key written with another kind answers the fallback, except that booleans and integers read
    // each other as 0/1.
    int getInteger(const std::string& key, int fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    // ---- writing ----
    void setInteger(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    // ---- committing ----
    // One durable transaction for everything pending. On failure the writes stay pending (tried
    // again at the next flush) and false is returned; the first failure in a row logs one line.
    bool flush();
    bool hasPendingWrites() const { return !pending_.empty(); }
    // Transactions committed since the store was opened.
    unsigned commitCount() const { return commits_; }

private:
    enum class Kind { Integer = 1, Bool = 2, String = 3 };
    struct Entry {
        Kind kind;
        long long number;
        std::string text;
    };
    enum class OpenResult { Ok, Damaged, Failed };
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    // ---- opening ----
    OpenResult open(const std::string& path);
    OpenResult check(int code);
    bool prepare(const char* sql, Statement& out);
    void close();
    std::string moveAside(const std::string& path) const;

    // ---- entries ----
    bool lookup(const std::string& key, Entry& out) const;
    bool number(const std::string& key, long long& out) const;
    bool run(sqlite3_stmt* statement);

    std::string path_;
    std::string openError_;
    sqlite3* db_ = nullptr;
    Statement select_, upsert_, begin_, commit_, rollback_;
    std::unordered_map<std::string, Entry> pending_;
    unsigned commits_ = 0;
    bool commitFailing_ = false;
    mutable bool readFailed_ = false;
};

}  // namespace engine
