// Presenting a software frame in a window: the picture's rows written in the window's byte order,
// a whole 1280 x 800 screen (a fade's frame) per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/platform/desktop/WindowRows.h"

namespace {

void BM_WindowRowsWholeScreen(benchmark::State& state) {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 800;
    std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * kHeight * 4, 0x5a);
    std::vector<uint8_t> window(picture.size());
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            const size_t row = static_cast<size_t>(y) * kWidth * 4;
            engine::copyRowRedBlueSwapped(picture.data() + row, window.data() + row, kWidth);
        }
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_WindowRowsWholeScreen);

}  // namespace
