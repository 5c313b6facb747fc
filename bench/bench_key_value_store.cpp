// One frame of the game's heaviest save (150 integers: three rows of fifty progress entries)
// including its commit, against a plain map plus the same rows written to SQLite directly.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"

namespace {

constexpr int kRows = 3;
constexpr int kColumns = 50;

// Keys built once so that every variant pays only for storing.
const std::vector<std::string>& keys() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> built;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                built.push_back("SAVE_PUZZLE_" + std::to_string(row) + "_" + std::to_string(column));
            }
        }
        return built;
    }();
    return all;
}

// The stores live on the disk the temporary directory is on (PEGLOOM_BENCH_DIR overrides it), so
// every commit pays for its sync.
struct BenchDirectory {
    BenchDirectory() {
        const char* chosen = std::getenv("PEGLOOM_BENCH_DIR");
        std::filesystem::path base = chosen ? chosen : std::filesystem::temp_directory_path();
        std::string pattern = (base / "pegloom-bench-XXXXXX").string();
        path = std::string(mkdtemp(pattern.data())) + "/";
    }
    ~BenchDirectory() { std::filesystem::remove_all(path); }
    std::string path;
};

const std::string& benchDirectory() {
    static BenchDirectory directory;
    return directory.path;
}

void BM_KeyValueStoreFrame(benchmark::State& state) {
    engine::KeyValueStore store(benchDirectory() + "store.sqlite");
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys()) store.setInteger(key, value);
        if (!store.flush()) state.SkipWithError("commit failed");
    }
    state.counters["commits"] = store.commitCount();
}

// What the store does, written straight against SQLite with the same durability settings.
void BM_MapPlusDirectSqliteTransaction(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open((benchDirectory() + "direct.sqlite").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS t (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t (key, value) VALUES (?1, ?2)", -1, &insert, nullptr);
    std::map<std::string, int> values;
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys()) values[key] = value;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& [key, number] : values) {
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 2, number);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// The in-memory part alone: what a frame would cost with no persistence at all.
void BM_MapOnly(benchmark::State& state) {
    std::map<std::string, int> values;
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys()) values[key] = value;
        benchmark::DoNotOptimize(values);
    }
}

BENCHMARK(BM_KeyValueStoreFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);
BENCHMARK(BM_MapPlusDirectSqliteTransaction)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9);
BENCHMARK(BM_MapOnly)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
