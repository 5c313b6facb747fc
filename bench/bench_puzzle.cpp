// Puzzle content: building the catalogue, parsing every shipped grid and checking each for a unique
// solution, against reading the same files unparsed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "puzzle/PLMapData.h"
#include "tools/puzzle/PuzzleChecker.h"

namespace {

// Every shipped grid, as (grid list, piece) pairs.
struct ShippedGrids {
    // Each pair keeps its own PLGridList, since the table it came from is local to one pass of the
    // constructor's loop. A list with n pieces gives n pairs that differ only in the index.
    std::vector<std::pair<PLGridList, int>> grids;

    ShippedGrids() {
        // Set before the first readFile. The FileUtils instance is shared, so the later reads in
        // the benchmarks use this root too.
        engine::FileUtils::shared().setAssetRoots({std::string(PEGLOOM_SOURCE_DIR) + "/assets"});
        engine::setLogSink([](const std::string&) {});
        for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
            PLMapData::Table table;
            PLMapData::readFile(PLMapData::getDirectory(pack), table);
            for (const auto& entry : table) {
                for (size_t piece = 0; piece < entry.second.grids.size(); ++piece) {
                    grids.emplace_back(entry.second.grids, static_cast<int>(piece));
                }
            }
        }
    }
};

// Built on the first call. Callers reach it before their timing loop, so the loading is not
// measured.
const ShippedGrids& shipped() {
    static const ShippedGrids instance;
    return instance;
}

void BM_BuildCatalogue(benchmark::State& state) {
    // Called only for what the constructor sets up: the asset root and the silent log sink.
    shipped();
    for (auto _ : state) {
        for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
            PLMapData::Table table;
            PLMapData::readFile(PLMapData::getDirectory(pack), table);
            benchmark::DoNotOptimize(table.size());
        }
    }
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

// Baseline: the bytes of every bitmap and colour file, without parsing.
void BM_ReadEveryGridFile(benchmark::State& state) {
    const auto& grids = shipped().grids;
    // Reused for every file, so the baseline does not pay for a new string per read.
    std::string text;
    for (auto _ : state) {
        for (const auto& [list, piece] : grids) {
            const PLGridFiles& files = list[static_cast<size_t>(piece)];
            engine::FileUtils::shared().readText(files.bitmap, text);
            engine::FileUtils::shared().readText(files.colour, text);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.counters["grids"] = static_cast<double>(grids.size());
}
BENCHMARK(BM_ReadEveryGridFile)->Unit(benchmark::kMillisecond);

void BM_ParseEveryGrid(benchmark::State& state) {
    const auto& grids = shipped().grids;
    for (auto _ : state) {
        for (const auto& [list, piece] : grids) benchmark::DoNotOptimize(Map::create(list, piece));
        // Drained once per pass and inside the timing, so whatever the creates leave in the pool
        // does not pile up from one iteration to the next.
        engine::ReleasePool::shared().drain();
    }
    state.counters["grids"] = static_cast<double>(grids.size());
}
BENCHMARK(BM_ParseEveryGrid)->Unit(benchmark::kMillisecond);

void BM_CheckEveryGrid(benchmark::State& state) {
    // The references keep the maps alive through the loop. Parsing is done before it starts, so
    // only the checks are timed.
    std::vector<engine::RefPtr<Map>> maps;
    for (const auto& [list, piece] : shipped().grids) maps.emplace_back(Map::create(list, piece));
    for (auto _ : state) {
        for (const auto& map : maps) benchmark::DoNotOptimize(PuzzleChecker::check(*map).result.solutions);
    }
    state.counters["grids"] = static_cast<double>(maps.size());
}
BENCHMARK(BM_CheckEveryGrid)->Unit(benchmark::kMillisecond);

}  // namespace
