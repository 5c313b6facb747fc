// One began/moved/ended through 50 handlers: 49 refuse the touch, the last one claims it.
// Baseline: the same 50 + 2 virtual calls made from a plain array.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/TouchDispatcher.h"

namespace {

constexpr int kHandlers = 50;

// Gives the same fixed answer to every began touch. Handing the pointer to DoNotOptimize keeps the
// compiler from dropping the otherwise empty calls being timed.
class Handler : public engine::TouchDelegate {
public:
    explicit Handler(bool claims) : claims_(claims) {}
    bool onTouchBegan(engine::Touch* touch) override {
        benchmark::DoNotOptimize(touch);
        return claims_;
    }
    void onTouchMoved(engine::Touch* touch) override { benchmark::DoNotOptimize(touch); }
    void onTouchEnded(engine::Touch* touch) override { benchmark::DoNotOptimize(touch); }

private:
    bool claims_;
};

std::vector<std::unique_ptr<Handler>> makeHandlers() {
    std::vector<std::unique_ptr<Handler>> handlers;
    // Only index 49 gets true, so a touch offered in index order is refused 49 times before it is
    // claimed.
    for (int i = 0; i < kHandlers; ++i) handlers.push_back(std::make_unique<Handler>(i == kHandlers - 1));
    return handlers;
}

void BM_TouchDispatch(benchmark::State& state) {
    auto handlers = makeHandlers();
    engine::TouchDispatcher dispatcher;
    // The dispatcher gets raw pointers while the vector keeps ownership, so the handlers must
    // outlive their registration; they are removed after the loop, before either local is
    // destroyed.
    for (int i = 0; i < kHandlers; ++i) dispatcher.addTargetedDelegate(handlers[i].get(), i, true);
    for (auto _ : state) {
        dispatcher.dispatch(engine::TouchPhase::Began, 0, {10, 10});
        dispatcher.dispatch(engine::TouchPhase::Moved, 0, {12, 10});
        dispatcher.dispatch(engine::TouchPhase::Ended, 0, {14, 10});
    }
    for (auto& handler : handlers) dispatcher.removeDelegate(handler.get());
}
BENCHMARK(BM_TouchDispatch);

void BM_TouchDispatchBaseline(benchmark::State& state) {
    auto handlers = makeHandlers();
    engine::Touch touch(0, {10, 10});
    for (auto _ : state) {
        engine::TouchDelegate* claimer = nullptr;
        // Stops at the first claim, here the fiftieth call; moved and ended then go straight to
        // that handler.
        for (auto& handler : handlers)
            if (handler->onTouchBegan(&touch)) {
                claimer = handler.get();
                break;
            }
        touch.moveTo({12, 10});
        // Not null here, because makeHandlers makes the last handler claim; with no claiming
        // handler this would dereference null.
        claimer->onTouchMoved(&touch);
        touch.moveTo({14, 10});
        claimer->onTouchEnded(&touch);
    }
}
BENCHMARK(BM_TouchDispatchBaseline);

}  // namespace
