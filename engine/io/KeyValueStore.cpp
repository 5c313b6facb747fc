#include "engine/io/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

// Set once by shared(); the store is never destroyed, so endFrame needs no lifetime checks and
// nothing depends on the order of static destruction at exit.
KeyValueStore* sharedStore = nullptr;

bool pathExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore* store = sharedStore =
        new KeyValueStore(FileUtils::shared().writablePath() + "pegloom.sqlite");
    return *store;
}

void KeyValueStore::endFrame() {
    if (sharedStore && sharedStore->hasPendingWrites()) sharedStore->flush();
}

void KeyValueStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// ---- opening ----

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
    OpenResult result = open(path);
    if (result == OpenResult::Ok) return;
    std::string reason = openError_;
    close();
    if (result == OpenResult::Damaged) {
        std::string aside = moveAside(path);
        if (!aside.empty() && open(path) == OpenResult::Ok) {
            log("key-value store %s is damaged (%s); moved to %s, starting empty", path.c_str(),
                reason.c_str(), aside.c_str());
            return;
        }
        close();
        reason += aside.empty() ? "; cannot be moved aside" : "; " + openError_;
    }
    open(":memory:");
    log("key-value store %s cannot be opened (%s); keeping values in memory for this session", path.c_str(),
        reason.c_str());
}

KeyValueStore::~KeyValueStore() {
    flush();
    close();
}

KeyValueStore::OpenResult KeyValueStore::open(const std::string& path) {
    OpenResult result =
        check(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    if (result != OpenResult::Ok) return result;
    // Write-ahead log with a sync at every commit: a commit survives a crash or a power loss, and
    // an interrupted one is rolled back on the next open.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        result = check(sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr));
        if (result != OpenResult::Ok) return result;
    }
    Statement quickCheck;
    if (!prepare("PRAGMA quick_check", quickCheck)) return check(sqlite3_errcode(db_));
    int code = sqlite3_step(quickCheck.get());
    if (code != SQLITE_ROW)
        return check(code) == OpenResult::Damaged ? OpenResult::Damaged : OpenResult::Failed;
    auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(quickCheck.get(), 0));
    if (!verdict || std::string(verdict) != "ok") {
        // The report spans many lines; the log gets one.
        std::string report = verdict ? verdict : "";
        std::replace(report.begin(), report.end(), '\n', ' ');
        openError_ = "integrity check failed: " + report.substr(0, 160);
        return OpenResult::Damaged;
    }
    quickCheck.reset();
    result = check(sqlite3_exec(db_,
                                "CREATE TABLE IF NOT EXISTS entries "
                                "(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                                nullptr, nullptr, nullptr));
    if (result != OpenResult::Ok) return result;
    bool prepared =
        prepare("SELECT kind, value FROM entries WHERE key = ?1", select_) &&
        prepare("INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)", upsert_) &&
        prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) && prepare("ROLLBACK", rollback_);
    return prepared ? OpenResult::Ok : check(sqlite3_errcode(db_));
}

KeyValueStore::OpenResult KeyValueStore::check(int code) {
    if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return OpenResult::Ok;
    openError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Damaged : OpenResult::Failed;
}

bool KeyValueStore::prepare(const char* sql, Statement& out) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    out.reset(statement);
    return code == SQLITE_OK;
}

void KeyValueStore::close() {
    for (Statement* statement : {&select_, &upsert_, &begin_, &commit_, &rollback_}) statement->reset();
    sqlite3_close(db_);
    db_ = nullptr;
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
        log("key-value store %s cannot be read: %s", path_.c_str(), sqlite3_errmsg(db_));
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

bool KeyValueStore::flush() {
    if (pending_.empty()) return true;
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
        if (!commitFailing_) log("key-value store %s cannot commit: %s", path_.c_str(), sqlite3_errmsg(db_));
        commitFailing_ = true;
        if (!sqlite3_get_autocommit(db_)) run(rollback_.get());
        return false;
    }
    pending_.clear();
    ++commits_;
    commitFailing_ = false;
    return true;
}

}  // namespace engine
