// The board of a 12 x 12 puzzle:
// - one accepted touch (a mark placed or removed, then the recount over 144 holes), against a
//   baseline that recounts a plain 144-byte array;
// - building the board with its textures already loaded;
// - one frame during the explosion, every ball running its burst, drawn as the window draws it:
//   by the software renderer, only where the picture changed (what the game picks where GL would
//   be a software rasteriser); and, for comparison, through GL on Mesa's llvmpipe off screen.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "app/SceneWithLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/gfx/soft/MemorySurface.h"
#include "engine/gfx/soft/SoftwareRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/egl/OffscreenRenderer.h"
#include "engine/platform/headless/HeadlessView.h"
#include "gameplay/MainGame.h"
#include "gameplay/TouchPoint.h"
#include "progress/GameData.h"

namespace {

constexpr int kSide = 12;
constexpr int kChapter12x12 = 14;
constexpr float kDt = 1.0f / 60;

// A director on a 1280 x 800 frame (1638 x 1024 units) with the game's assets, logging nowhere.
class Stage {
public:
    explicit Stage(std::unique_ptr<engine::Renderer> renderer = nullptr)
        : view_(engine::Size(1280, 800), std::move(renderer)) {
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        engine::View::setCurrent(&view_);
        director().setView(&view_);
        director().setDesignResolutionSize(1638, 1024, engine::ResolutionPolicy::FixedHeight);
        GameData::sharedGameData()->setPuzzle(0, kChapter12x12, 0);
    }
    ~Stage() {
        director().reset();
        director().setView(nullptr);
        engine::View::setCurrent(nullptr);
        engine::setLogSink(nullptr);
    }
    static engine::Director& director() { return engine::Director::shared(); }

    // A new board as the running scene, playable.
    MainGame* play() {
        engine::Scene* scene = MainGame::scene();
        if (director().getRunningScene()) {
            director().replaceScene(scene);
        } else {
            director().runWithScene(scene);
        }
        director().mainLoop(kDt);
        auto* board = static_cast<MainGame*>(scene->getChildByTag(kScreenLayerTag));
        board->onStart();
        return board;
    }

private:
    engine::HeadlessView view_;
};

TouchPoint* sampleOn(const MainGame& board, int col, int row) {
    TouchPoint* sample = TouchPoint::create();
    const int cell = static_cast<int>(36 * board.getBoardScale());
    sample->x = col * cell + cell / 2;
    sample->y = (board.getBoardHeight() - 1 - row) * cell + cell / 2;
    sample->status = TouchPoint::began;
    return sample;
}

void BM_BoardTouch(benchmark::State& state) {
    Stage stage;
    MainGame* board = stage.play();
    // Two holes in turn, so the last-changed-hole rule never skips one: each touch places or
    // removes a ball and recounts.
    engine::RefPtr<TouchPoint> first = sampleOn(*board, 0, 0), second = sampleOn(*board, 5, 0);
    for (auto _ : state) {
        board->onPinTouch(first.get());
        board->onPinTouch(second.get());
        benchmark::DoNotOptimize(board->getMismatchCount());
        // Touches arrive between frames; the frame itself is not what is measured.
        state.PauseTiming();
        Stage::director().mainLoop(kDt);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(2 * state.iterations());
    engine::ReleasePool::shared().drain();
}
BENCHMARK(BM_BoardTouch);

void BM_BoardTouchBaseline(benchmark::State& state) {
    std::array<unsigned char, kSide * kSide> marks{}, picture{};
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = (i * 7 % 3) == 0;
    for (auto _ : state) {
        for (int hole : {0, 5}) {
            marks[hole] ^= 1;
            int match = 0, mismatch = 0;
            for (size_t i = 0; i < marks.size(); ++i) (marks[i] == picture[i] ? match : mismatch) += 1;
            benchmark::DoNotOptimize(match);
            benchmark::DoNotOptimize(mismatch);
        }
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_BoardTouchBaseline);

void BM_BoardSetUp(benchmark::State& state) {
    Stage stage;
    engine::RefPtr<MainGame> warm = MainGame::create();  // loads the textures once
    for (auto _ : state) {
        engine::RefPtr<MainGame> board = MainGame::create();
        benchmark::DoNotOptimize(board.get());
    }
    engine::ReleasePool::shared().drain();
}
BENCHMARK(BM_BoardSetUp)->Unit(benchmark::kMillisecond);

void explosionFrames(benchmark::State& state, std::unique_ptr<engine::Renderer> renderer) {
    Stage stage(std::move(renderer));
    // Every filled hole gets its ball: the last one completes the board and starts the explosion.
    auto complete = [&stage]() {
        MainGame* board = stage.play();
        for (int row = 0; row < kSide; ++row)
            for (int col = 0; col < kSide; ++col)
                if (board->getMap()->isOccupyAt(col, row)) board->onPinTouch(sampleOn(*board, col, row));
        return board;
    };
    MainGame* board = complete();
    for (auto _ : state) {
        if (GameData::sharedGameData()->isFinished) {
            state.PauseTiming();
            board = complete();
            state.ResumeTiming();
        }
        Stage::director().mainLoop(kDt);
    }
    benchmark::DoNotOptimize(board);
}

void BM_BoardExplosionFrame(benchmark::State& state) {
    explosionFrames(state, std::make_unique<engine::SoftwareRenderer>(
                               std::make_unique<engine::MemorySurface>(1280, 800)));
}
BENCHMARK(BM_BoardExplosionFrame)->Unit(benchmark::kMillisecond);

void BM_BoardExplosionFrameGl(benchmark::State& state) {
    std::unique_ptr<engine::Renderer> renderer = engine::createOffscreenRenderer(1280, 800);
    if (!renderer) {
        state.SkipWithError("no GL context can be made here");
        return;
    }
    explosionFrames(state, std::move(renderer));
}
BENCHMARK(BM_BoardExplosionFrameGl)->Unit(benchmark::kMillisecond);

}  // namespace
