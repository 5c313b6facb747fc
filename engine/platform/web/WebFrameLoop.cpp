/*
 * Runs one director frame per animation-frame callback and then lets the pacer choose what brings
 * the next: a refresh, a timer or a later wake-up. Nonzero handles in frameRequest_ and timer_
 * mark what is outstanding. Until start() has run, wake() and resume() do nothing.
 */
#include "engine/platform/web/WebFrameLoop.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>

#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

double nowSeconds() {
    return emscripten_get_now() / 1000;
}

void wakeOnPageThread() {
    WebFrameLoop::shared().wake();
}

// The completions' wake-up: called on the posting thread, a worker's (an HTTP answer, a decoded
// texture) or the page's own, under the queue's lock.
void wakeFromAnyThread() {
    // The loop's fields have no lock and belong to the page's thread, so a worker's call is queued
    // to that thread instead of run in place.
    if (emscripten_is_main_runtime_thread())
        wakeOnPageThread();
    else
        emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_V, &wakeOnPageThread);
}

}  // namespace

WebFrameLoop& WebFrameLoop::shared() {
    static WebFrameLoop loop;
    return loop;
}

void WebFrameLoop::start(std::function<void()> afterFrame) {
    afterFrame_ = std::move(afterFrame);
    started_ = true;
    pacer_.restart(nowSeconds());
    MainThreadQueue::shared().setWakeUp(&wakeFromAnyThread);
    requestFrame();
}

void WebFrameLoop::wake() {
    // During a frame the plan after it sees what arrived.
    if (!started_ || paused_ || running_ || frameRequest_) return;
    pacer_.woken(nowSeconds());
    requestFrame();
}

void WebFrameLoop::pause() {
    paused_ = true;
    // Either the timer or the requested frame would otherwise still fire while paused.
    cancelTimer();
    if (frameRequest_) emscripten_cancel_animation_frame(frameRequest_);
    frameRequest_ = 0;
}

void WebFrameLoop::resume() {
    if (!started_) return;
    paused_ = false;
    pacer_.restart(nowSeconds());
    requestFrame();
}

void WebFrameLoop::requestFrame() {
    // The coming frame makes the timer needless; the plan after that frame sets a new one if
    // required.
    cancelTimer();
    // Several requests before one refresh merge into a single frame.
    if (!frameRequest_)
        frameRequest_ = emscripten_request_animation_frame(&WebFrameLoop::onAnimationFrame, this);
}

void WebFrameLoop::cancelTimer() {
    if (timer_) emscripten_clear_timeout(timer_);
    timer_ = 0;
}

int WebFrameLoop::onAnimationFrame(double, void* self) {
    auto& loop = *static_cast<WebFrameLoop*>(self);
    // The request is spent. If the handle stayed set, requestFrame() would take it for outstanding
    // and no further frame would come.
    loop.frameRequest_ = 0;
    loop.frame();
    return false;
}

void WebFrameLoop::onTimer(void* self) {
    auto& loop = *static_cast<WebFrameLoop*>(self);
    loop.timer_ = 0;
    loop.requestFrame();
}

void WebFrameLoop::frame() {
    Director& director = Director::shared();
    if (director.hasEnded()) {
        // After the end, posted completions no longer call into the loop, and clearing started_
        // makes wake() and resume() return early.
        MainThreadQueue::shared().setWakeUp(nullptr);
        started_ = false;
        return;
    }
    // Stopped in the background: resume() brings the frames back.
    if (!director.isAnimating()) return;
    running_ = true;
    director.runPacedFrame(pacer_.beginFrame(nowSeconds()));
    afterFrame_();
    running_ = false;

    const FramePacer::Plan next =
        pacer_.plan(director.secondsUntilNextFrame(), director.getAnimationInterval(), nowSeconds());
    // If the plan is neither of these two, nothing is scheduled here and the loop rests until a
    // wake() or resume().
    if (next.wait == FramePacer::Wait::NextRefresh) requestFrame();
    if (next.wait == FramePacer::Wait::Timer)
        timer_ = emscripten_set_timeout(&WebFrameLoop::onTimer, next.milliseconds, this);
}

}  // namespace engine
