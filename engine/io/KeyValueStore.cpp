#include "engine/io/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include "engine/core/EngineContext.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/io/StorePageReader.h"

namespace engine {
namespace {

// Another game process commits in milliseconds; a lock held longer than this is waited for again
// (opening, for up to kLongestOpenWait in all) or tried again at the next frame (committing).
constexpr int kLockWaitMilliseconds = 5000;
constexpr std::chrono::seconds kLongestOpenWait(30);
constexpr std::chrono::milliseconds kOpenRetryPause(25);

// A failed commit is tried again at the end of a later frame, not at every one: on a full disk
// each try costs a write that fails.
constexpr std::chrono::seconds kRetryPause(1);
// How often a store opened read-only (a full or failing disk) tries to be opened for writing
// again while changes wait.
constexpr std::chrono::seconds kReopenPause(2);

bool pathExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Something other than a regular file where the store or its journals belong: SQLite would wait
// on a FIFO for ever.
std::string notRegular(const std::string& path) {
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            return file + " is not a regular file";
    }
    return "";
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// "file:" URI of a path, for the query parameters only a URI can carry.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    // Kept at exit: the game closes it itself (closeShared) where it can.
    return EngineContext::current().get<KeyValueStore>(
        [] { return new KeyValueStore(FileUtils::shared().writablePath() + "pegloom.sqlite"); },
        EngineContext::AtExit::Kept);
}

void KeyValueStore::endFrame() {
    KeyValueStore* store = EngineContext::current().find<KeyValueStore>();
    if (store && store->hasPendingWrites() && std::chrono::steady_clock::now() >= store->retryAt_)
        store->flush();
}

void KeyValueStore::checkpointShared() {
    KeyValueStore* store = EngineContext::current().find<KeyValueStore>();
    if (!store) return;
    store->flush();
    if (!store->readOnly_)
        sqlite3_wal_checkpoint_v2(store->db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void KeyValueStore::closeShared() {
    EngineContext::current().end<KeyValueStore>();
}

void KeyValueStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// ---- opening ----

void KeyValueStore::openInMemory(const char* reason) {
    open(":memory:", Access::ReadWrite);
    memoryOnly_ = true;
    if (reason)
        logError("key-value store %s cannot be opened (%s); keeping values in memory for this session",
                 path_.c_str(), reason);
}

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
    const std::string odd = notRegular(path);
    if (!odd.empty()) {
        openInMemory(odd.c_str());
        return;
    }
    OpenResult result = openWaiting(path, Access::ReadWrite);
    if (result == OpenResult::Ok) {
        if (readOnly_) logReadOnly("the file is read-only");
        return;
    }
    std::string reason = openError_;
    close();
    if (result == OpenResult::NotWritable && openReadOnly(path)) {
        // A full disk may get space again: writing is tried again while changes wait.
        reopenAt_ = std::chrono::steady_clock::now() + kReopenPause;
        logReadOnly(reason);
        return;
    }
    Rows rows;
    if (result == OpenResult::Damaged) {
        rows = salvage(path);
        std::string aside = moveAside(path);
        if (!aside.empty() && openWaiting(path, Access::ReadWrite) == OpenResult::Ok && !readOnly_) {
            for (auto& [key, entry] : rows) pending_.insert_or_assign(key, std::move(entry));
            flush();
            logError(
                "key-value store %s is damaged (%s); moved to %s, starting with the %zu entries that could "
                "still be read",
                path.c_str(), reason.c_str(), aside.c_str(), rows.size());
            return;
        }
        close();
        reason += aside.empty() ? "; cannot be moved aside" : "; " + openError_;
    }
    openInMemory(reason.c_str());
    for (auto& [key, entry] : rows) pending_.insert_or_assign(key, std::move(entry));
    flush();
}

void KeyValueStore::logReadOnly(const std::string& reason) const {
    logError(
        "key-value store %s cannot be written (%s); showing what it holds, keeping this session's changes in "
        "memory",
        path_.c_str(), reason.c_str());
}

KeyValueStore::~KeyValueStore() {
    flush();
    if (!pending_.empty() && !memoryOnly_)
        logError("key-value store %s: %zu changes could not be saved", path_.c_str(), pending_.size());
    close();
}

KeyValueStore::OpenResult KeyValueStore::openWaiting(const std::string& path, Access access) {
    // Some lock conflicts (two connections setting up a new file at once) answer at once instead
    // of waiting, so opening is tried again after a pause.
    const auto deadline = std::chrono::steady_clock::now() + kLongestOpenWait;
    OpenResult result = open(path, access);
    while (result == OpenResult::Busy && std::chrono::steady_clock::now() < deadline) {
        close();
        std::this_thread::sleep_for(kOpenRetryPause);
        result = open(path, access);
    }
    return result;
}

bool KeyValueStore::openReadOnly(const std::string& path) {
    // Without write access to the folder, a store in write-ahead-log mode can only be read as
    // immutable; plain read-only comes first because it still sees a log left behind.
    for (Access access : {Access::ReadOnly, Access::Immutable}) {
        if (openWaiting(path, access) == OpenResult::Ok) return true;
        close();
    }
    return false;
}

KeyValueStore::OpenResult KeyValueStore::open(const std::string& path, Access access) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = path;
    if (access != Access::ReadWrite) flags = SQLITE_OPEN_READONLY;
    if (access == Access::Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = fileUri(path, "immutable=1");
    }
    OpenResult result = check(sqlite3_open_v2(name.c_str(), &db_, flags, nullptr));
    if (result != OpenResult::Ok) return result;
    sqlite3_busy_timeout(db_, kLockWaitMilliseconds);
    // A file the user may not write is opened read-only even when asked for reading and writing.
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly_) {
        // Write-ahead log with a sync at every commit: a commit survives a crash or a power loss,
        // and an interrupted one is rolled back on the next open.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
            result = check(sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr));
            if (result != OpenResult::Ok) return result;
        }
    }
    Statement quickCheck;
    if (!prepare("PRAGMA quick_check", quickCheck)) return check(sqlite3_errcode(db_));
    int code = sqlite3_step(quickCheck.get());
    if (code != SQLITE_ROW) return check(code);
    auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(quickCheck.get(), 0));
    if (!verdict || std::string(verdict) != "ok") {
        // The report spans many lines; the log gets one.
        std::string report = verdict ? verdict : "";
        std::replace(report.begin(), report.end(), '\n', ' ');
        openError_ = "integrity check failed: " + report.substr(0, 160);
        return OpenResult::Damaged;
    }
    quickCheck.reset();
    if (!readOnly_) {
        result =
            check(sqlite3_exec(db_,
                               "CREATE TABLE IF NOT EXISTS entries "
                               "(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                               nullptr, nullptr, nullptr));
        if (result != OpenResult::Ok) return result;
    }
    if (!prepare("SELECT kind, value FROM entries WHERE key = ?1", select_)) {
        // A database, but not ours (no entries table, or one of another shape): as good as damaged.
        result = check(sqlite3_errcode(db_));
        if (result != OpenResult::Failed) return result;
        openError_ = "not a store of this game: " + openError_;
        return OpenResult::Damaged;
    }
    if (readOnly_) return OpenResult::Ok;
    bool prepared =
        prepare("INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)", upsert_) &&
        prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) && prepare("ROLLBACK", rollback_);
    return prepared ? OpenResult::Ok : check(sqlite3_errcode(db_));
}

KeyValueStore::OpenResult KeyValueStore::check(int code) {
    if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return OpenResult::Ok;
    openError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return OpenResult::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenResult::Busy;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        // A full or failing disk (the journals cannot be made): what the file holds may still read.
        case SQLITE_FULL:
        case SQLITE_IOERR:
            return OpenResult::NotWritable;
        default:
            return OpenResult::Failed;
    }
}

bool KeyValueStore::prepare(const char* sql, Statement& out) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    out.reset(statement);
    return code == SQLITE_OK;
}

void KeyValueStore::close() {
    for (Statement* statement : {&select_, &upsert_, &begin_, &commit_, &rollback_}) statement->reset();
    // The last connection to close folds the write-ahead log into the main file and removes it.
    sqlite3_close(db_);
    db_ = nullptr;
    readOnly_ = false;
}

std::string KeyValueStore::moveAside(const std::string& path) const {
    std::string aside = path + ".corrupt-" + utcStamp();
    for (int n = 2; pathExists(aside); ++n) aside = path + ".corrupt-" + utcStamp() + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) return "";
    // The journal files belong to the damaged file; next to a fresh store they would be replayed
    // into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string companion = path + suffix;
        if (pathExists(companion)) std::rename(companion.c_str(), (aside + suffix).c_str());
    }
    return aside;
}

KeyValueStore::Rows KeyValueStore::salvage(const std::string& path) {
    Rows rows;
    sqlite3* db = nullptr;
    // Read as immutable unless a log holds part of it: that makes no journal files of its own.
    bool logged = pathExists(path + "-wal");
    std::string name = logged ? path : fileUri(path, "immutable=1");
    int flags = SQLITE_OPEN_READONLY | (logged ? 0 : SQLITE_OPEN_URI);
    std::unordered_set<std::string> seen;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        // A scan stops at the first page it cannot read; scanning from both ends also keeps the
        // entries beyond it.
        for (const char* sql : {"SELECT key, kind, value FROM entries ORDER BY key",
                                "SELECT key, kind, value FROM entries ORDER BY key DESC"}) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                    int kind = sqlite3_column_int(statement, 1);
                    if (!key || kind < 1 || kind > 3 || !seen.insert(key).second) continue;
                    Entry entry{static_cast<Kind>(kind), sqlite3_column_int64(statement, 2), {}};
                    if (entry.kind == Kind::String) {
                        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
                        entry.text.assign(text ? text : "",
                                          static_cast<size_t>(sqlite3_column_bytes(statement, 2)));
                    }
                    rows.emplace_back(key, std::move(entry));
                }
            }
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
    // A damaged root or inner page hides everything beneath it from a scan; the pages still hold
    // the entries themselves.
    std::vector<unsigned char> bytes;
    FileUtils::shared().readFile(path, bytes);
    std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (StorePageReader::Row& row : StorePageReader::read(file)) {
        if (!seen.insert(row.key).second) continue;
        rows.emplace_back(std::move(row.key),
                          Entry{static_cast<Kind>(row.kind), row.number, std::move(row.text)});
    }
    return rows;
}

// ---- reading ----

bool KeyValueStore::lookup(const std::string& key, Entry& out) const {
    auto found = pending_.find(key);
    if (found != pending_.end()) {
        out = found->second;
        return true;
    }
    sqlite3_stmt* statement = select_.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        out.kind = static_cast<Kind>(sqlite3_column_int(statement, 0));
        out.number = sqlite3_column_int64(statement, 1);
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        out.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
    } else if (code != SQLITE_DONE && !readFailed_) {
        readFailed_ = true;
        logError("key-value store %s cannot be read: %s", path_.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_ROW;
}

bool KeyValueStore::number(const std::string& key, long long& out) const {
    Entry entry;
    if (!lookup(key, entry) || (entry.kind != Kind::Integer && entry.kind != Kind::Bool)) return false;
    out = entry.number;
    return true;
}

int KeyValueStore::getInteger(const std::string& key, int fallback) const {
    long long value;
    return number(key, value) && value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : fallback;
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    long long value;
    return number(key, value) ? value != 0 : fallback;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    Entry entry;
    return lookup(key, entry) && entry.kind == Kind::String ? entry.text : fallback;
}

// ---- writing ----

void KeyValueStore::setInteger(const std::string& key, int value) {
    pending_.insert_or_assign(key, Entry{Kind::Integer, value, {}});
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    pending_.insert_or_assign(key, Entry{Kind::Bool, value ? 1 : 0, {}});
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    pending_.insert_or_assign(key, Entry{Kind::String, 0, value});
}

// ---- committing ----

bool KeyValueStore::run(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

bool KeyValueStore::reopenForWriting() {
    const auto now = std::chrono::steady_clock::now();
    if (now < reopenAt_ || reopenAt_ == std::chrono::steady_clock::time_point()) return false;
    reopenAt_ = now + kReopenPause;
    close();
    if (open(path_, Access::ReadWrite) == OpenResult::Ok && !readOnly_) {
        reopenAt_ = {};
        logError("key-value store %s can be written again", path_.c_str());
        return true;
    }
    close();
    if (!openReadOnly(path_)) {
        openInMemory(nullptr);
        reopenAt_ = {};
    }
    return false;
}

bool KeyValueStore::flush() {
    if (pending_.empty()) return true;
    if (readOnly_ && !reopenForWriting()) return true;
    bool ok = run(begin_.get());
    for (auto entry = pending_.begin(); ok && entry != pending_.end(); ++entry) {
        const std::string& key = entry->first;
        const Entry& value = entry->second;
        sqlite3_stmt* statement = upsert_.get();
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(statement, 2, static_cast<int>(value.kind));
        if (value.kind == Kind::String) {
            sqlite3_bind_text(statement, 3, value.text.data(), static_cast<int>(value.text.size()),
                              SQLITE_STATIC);
        } else {
            sqlite3_bind_int64(statement, 3, value.number);
        }
        ok = run(statement);
    }
    ok = ok && run(commit_.get());
    if (!ok) {
        if (!commitFailing_)
            logError(
                "key-value store %s cannot commit (%s): progress cannot be saved for now; the changes are "
                "kept "
                "and written as soon as the store takes them",
                path_.c_str(), sqlite3_errmsg(db_));
        commitFailing_ = true;
        retryAt_ = std::chrono::steady_clock::now() + kRetryPause;
        if (!sqlite3_get_autocommit(db_)) run(rollback_.get());
        return false;
    }
    ++commits_;
    if (keeping_)
        for (auto& [key, entry] : pending_)
            kept_.insert_or_assign(key, std::make_pair(std::move(entry), commits_));
    pending_.clear();
    if (commitFailing_) logError("key-value store %s: the kept changes are saved", path_.c_str());
    commitFailing_ = false;
    retryAt_ = {};
    return true;
}

// ---- a file other writers replace ----

bool KeyValueStore::adoptFile(const std::string& bytes) {
    if (memoryOnly_ || readOnly_) return false;
    std::vector<unsigned char> own;
    FileUtils& files = FileUtils::shared();
    // The connection goes first: its page cache may match the copy's change counter by chance
    // (both files one commit on from the same one) and would then be taken for the copy's pages.
    close();
    std::string error;
    bool adopted = files.readFile(path_, own) && files.writeFile(path_, bytes, &error) &&
                   open(path_, Access::ReadWrite) == OpenResult::Ok && !readOnly_;
    if (!adopted) {
        logError("key-value store %s: another copy could not be taken (%s); keeping this one", path_.c_str(),
                 error.empty() ? openError_.c_str() : error.c_str());
        close();
        files.writeFile(path_, std::string(own.begin(), own.end()));
        if (open(path_, Access::ReadWrite) != OpenResult::Ok) openInMemory("it cannot be opened again");
    }
    // Newer writes still pending win over the kept ones.
    for (auto& [key, kept] : kept_) pending_.try_emplace(key, kept.first);
    flush();
    return adopted;
}

void KeyValueStore::forgetKept(unsigned upTo) {
    for (auto entry = kept_.begin(); entry != kept_.end();)
        entry = entry->second.second <= upTo ? kept_.erase(entry) : std::next(entry);
}

}  // namespace engine
