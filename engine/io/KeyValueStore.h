// KeyValueStore: typed integer, boolean and text settings kept in an SQLite file. Writes are
// buffered and committed together in one transaction at the next flush or the end of the frame.
// Several processes may share one file: each waits for the other's lock.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
    // Going to the background (the process may be killed there): commits and folds the
    // write-ahead log into the main file, so that file alone holds everything committed.
    static void checkpointShared();
    // The program ends: commits and closes the shared store. A later shared() opens it again.
    static void closeShared();

    // A file that is not a store (another program's database included) or is damaged is moved
    // aside as "<path>.corrupt-<UTC time>" and a fresh store started with every entry that could
    // still be read from it (by the database, then page by page). A store that cannot be written
    // (no permission, a full or failing disk) is read as it is, with this session's writes kept in
    // memory; while they wait, writing is tried again every few seconds. A store locked by another
    // process is waited for. A store that cannot be opened at all (a folder or a FIFO in its
    // place) keeps values in memory for the session. Each of these cases logs one line.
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
    // again at the next flush; endFrame waits a second between tries) and false is returned; the
    // first failure in a row logs one line, and so does the commit that lands them at last.
    // A read-only store keeps its writes pending, in memory, and answers true.
    bool flush();
    bool hasPendingWrites() const { return !pending_.empty(); }
    bool isReadOnly() const { return readOnly_; }
    // Transactions committed since the store was opened.
    unsigned commitCount() const { return commits_; }

    // ---- a file other writers replace whole (a browser tab's copy, shared by the game's tabs) ----
    // From now on, what this store commits is also kept in memory until forgetKept().
    void keepCommits() { keeping_ = true; }
    // Another writer's newer copy of the whole file takes this one's place, and what this store
    // committed and still keeps is committed again on top of it: the copy's other entries join
    // this store's own. A copy that is not a store of this game leaves the file as it was (one log
    // line, false).
    bool adoptFile(const std::string& bytes);
    // The kept entries committed up to commitCount() `upTo` are safe in the shared copy.
    void forgetKept(unsigned upTo);

private:
    enum class Kind { Integer = 1, Bool = 2, String = 3 };
    struct Entry {
        Kind kind;
        long long number;
        std::string text;
    };
    enum class OpenResult { Ok, Damaged, Busy, NotWritable, Failed };
    enum class Access { ReadWrite, ReadOnly, Immutable };
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    using Rows = std::vector<std::pair<std::string, Entry>>;

    // ---- opening ----
    OpenResult openWaiting(const std::string& path, Access access);
    OpenResult open(const std::string& path, Access access);
    bool openReadOnly(const std::string& path);
    // The last resort: values kept in memory for this session, `reason` said once on stderr (when
    // given).
    void openInMemory(const char* reason);
    // A read-only store whose writing failed for a reason that may pass, at its time: true when
    // it is now open for writing.
    bool reopenForWriting();
    void logReadOnly(const std::string& reason) const;
    OpenResult check(int code);
    bool prepare(const char* sql, Statement& out);
    void close();
    std::string moveAside(const std::string& path) const;
    static Rows salvage(const std::string& path);

    // ---- entries ----
    bool lookup(const std::string& key, Entry& out) const;
    bool number(const std::string& key, long long& out) const;
    bool run(sqlite3_stmt* statement);

    std::string path_;
    std::string openError_;
    sqlite3* db_ = nullptr;
    Statement select_, upsert_, begin_, commit_, rollback_;
    std::unordered_map<std::string, Entry> pending_;
    // Committed since the shared copy last took them: the entry and the commit that wrote it.
    std::unordered_map<std::string, std::pair<Entry, unsigned>> kept_;
    bool keeping_ = false;
    unsigned commits_ = 0;
    bool readOnly_ = false;
    bool memoryOnly_ = false;
    bool commitFailing_ = false;
    std::chrono::steady_clock::time_point retryAt_;   // endFrame's next try after a failed commit
    std::chrono::steady_clock::time_point reopenAt_;  // unset unless writing may come back
    mutable bool readFailed_ = false;
};

}  // namespace engine
