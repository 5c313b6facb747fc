/*
 * Drives each frame from queued input to the drawn picture, and moves scenes in and out between
 * the scheduler step and the drawing. Input and scene requests are only stored when they arrive;
 * mainLoop takes them up at fixed points, so a handler does not lose its scene halfway through a
 * call. The redraw flag joins the parts: scene, view and node changes set it, drawScene clears it,
 * and both the frame loop and the sleep calculation read it.
 */
#include "engine/core/Director.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/EngineContext.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/core/View.h"
#include "engine/gfx/Renderer.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Log.h"

namespace engine {

Director& Director::shared() {
    // Kept at exit: nodes released during process exit still reach the scheduler.
    return EngineContext::current().get<Director>(EngineContext::AtExit::Kept);
}

Director::Director() {
    // Whether actions still run is asked of the action manager itself when the next frame is due.
    scheduler_.scheduleUpdate(&actionManager_, Callback<void(float)>([this](float dt) {
        actionManager_.update(dt);
        // Without this, a call-back that runs every frame would keep secondsUntilDue at 0 and the
        // loop could never sleep.
        scheduler_.quietFor(std::numeric_limits<double>::infinity());
    }),
                              Scheduler::kSystemPriority, false);
}

// --- screen ----------------------------------------------------------------------------------

void Director::setView(View* view) {
    view_ = view;
    // The design size starts as the frame size at scale 1, so a design resolution must be set
    // after the view or it is overwritten here.
    designSize_ = getFrameSize();
    contentScale_ = 1;
    needsRedraw_ = true;
}

void Director::keepDesignHeight(Size framePixels) {
    const float designHeight = designSize_.height;
    if (designHeight <= 0 || framePixels.width <= 0 || framePixels.height <= 0) return;
    // With a design height of 640 and a 1920x1080 frame, 1920 * 640 / 1080 = 1137.8, so the design
    // width becomes 1137.
    setDesignResolutionSize(std::floor(framePixels.width * designHeight / framePixels.height), designHeight,
                            ResolutionPolicy::FixedHeight);
}

Size Director::getFrameSize() const {
    return view_ ? view_->getFrameSize() : Size();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    designSize_ = {width, height};
    Size frame = getFrameSize();
    // Only the height sets the scale: 1080 pixels over 640 units gives 1.6875. Without a view or a
    // usable height it stays 1, which keeps convertFrameToDesign from dividing by zero.
    contentScale_ = (height > 0 && frame.height > 0) ? frame.height / height : 1;
    needsRedraw_ = true;
}

Vec2 Director::convertFrameToDesign(Vec2 pixel) const {
    // The y axis flips: at scale 2 and design height 320, pixel (100, 40) becomes (50, 300).
    return {pixel.x / contentScale_, designSize_.height - pixel.y / contentScale_};
}

FrameStats Director::getFrameStats() const {
    return view_ ? view_->getRenderer().getFrameStats() : FrameStats();
}

Renderer& Director::getRenderer() {
    // Callers get a valid reference even before a view is set.
    static NullRenderer nullRenderer;
    return view_ ? view_->getRenderer() : nullRenderer;
}

// --- frame loop ------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    // A call to end() in mid-frame lets that frame finish; the next one stops here.
    if (ended_) return;
    if (logFrameStats_) frameStart_ = std::chrono::steady_clock::now();
    ++frames_;
    totalTime_ += dt;
    deltaTime_ = dt;

    // Input and completions run before the scheduler, so what they start is stepped in this same
    // frame. The scene change follows, so the picture already shows the new scene, and the release
    // pool is drained last.
    dispatchInput();
    MainThreadQueue::shared().runPending();
    scheduler_.update(dt);
    if (nextScene_) applyNextScene();
    if (needsRedraw()) drawScene();
    KeyValueStore::endFrame();
    ReleasePool::shared().drain();
}

void Director::stepSleptTime(float dt) {
    // The frame count and delta time stay as they were, and a scene change requested during this
    // step waits for the next mainLoop.
    if (ended_ || dt <= 0) return;
    totalTime_ += dt;
    scheduler_.update(dt);
}

void Director::runPacedFrame(const FramePacer::Step& step) {
    stepSleptTime(static_cast<float>(step.slept));
    mainLoop(static_cast<float>(step.dt));
}

double Director::secondsUntilNextFrame() const {
    const bool busy = !input_.empty() || nextScene_ || needsRedraw() || actionManager_.hasRunningActions() ||
                      MainThreadQueue::shared().pendingCount() > 0;
    return busy ? 0 : scheduler_.secondsUntilDue();
}

void Director::drawScene() {
    if (runningScene_) {
        getRenderer().drawFrame(runningScene_.get());
        if (logFrameStats_) {
            const FrameStats stats = getFrameStats();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - frameStart_;
            log("frame %lu: %u draw calls, %u quads, %u textures, %.1f%% of the screen redrawn, %.2f ms",
                frames_, stats.drawCalls, stats.quads, stats.texturesBound, stats.redrawnShare * 100,
                took.count());
        }
    }
    // Cleared after drawing: what the drawing itself changed (render textures) is in the picture.
    needsRedraw_ = false;
}

// --- redrawing -------------------------------------------------------------------------------

void Director::setScreenLost() {
    needsRedraw_ = true;
    getRenderer().screenLost();
}

void Director::nodeChanged(const Node& node) {
    // Once a redraw is pending, the walk up to the root is skipped, which keeps many node changes
    // in one frame cheap.
    if (needsRedraw_ || !node.isRunning()) return;
    const Node* root = &node;
    while (root->getParent()) root = root->getParent();
    // During a transition its two scenes are not the running scene, but every frame draws then.
    if (root == runningScene_.get()) needsRedraw_ = true;
}

void Director::queueTouch(TouchPhase phase, int touchId, Vec2 designLocation, TouchButton button) {
    InputEvent event;
    event.phase = phase;
    event.touchId = touchId;
    event.location = designLocation;
    event.button = button;
    input_.push_back(event);
}

void Director::queueBackKey() {
    InputEvent event;
    event.kind = InputEvent::Kind::BackKey;
    input_.push_back(event);
}

void Director::queueKey(const KeyEvent& key) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = key;
    input_.push_back(event);
}

void Director::queueWheel(float notches) {
    InputEvent event;
    event.kind = InputEvent::Kind::Wheel;
    event.notches = notches;
    input_.push_back(event);
}

void Director::dispatchInput() {
    std::vector<InputEvent> events;
    // Swapping first means events queued by a handler wait for the next frame and cannot disturb
    // this loop.
    events.swap(input_);
    for (const InputEvent& event : events) {
        switch (event.kind) {
            // The back key alone is delivered during a transition too.
            case InputEvent::Kind::BackKey:
                backKeyDispatcher_.dispatch();
                break;
            // Like touches, keys and the wheel wait for no transition: they are dropped during one.
            case InputEvent::Kind::Key:
                if (!isTransitionRunning()) backKeyDispatcher_.dispatchKey(event.key);
                break;
            case InputEvent::Kind::Wheel:
                if (!isTransitionRunning()) backKeyDispatcher_.dispatchWheel(event.notches);
                break;
            case InputEvent::Kind::Touch:
                if (!isTransitionRunning())
                    touchDispatcher_.dispatch(event.phase, event.touchId, event.location, event.button);
                break;
        }
    }
}

// --- scenes ----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    // A transition needs a scene to leave: with none, its incoming scene simply starts.
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) scene = transition->inScene();
    // Set before entering, so the scene's enter hooks already find it as the running scene.
    runningScene_ = scene;
    needsRedraw_ = true;
    enter(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // The last request before the change wins; an earlier one in the same frame is dropped without
    // ever entering.
    nextScene_ = scene;
}

bool Director::isTransitionRunning() const {
    return dynamic_cast<TransitionScene*>(runningScene_.get()) != nullptr;
}

void Director::enter(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::leave(Scene* scene) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
}

void Director::applyNextScene() {
    // Taken out before any hook runs, so a replaceScene called while scenes enter or exit is kept
    // for the next frame.
    RefPtr<Scene> next = std::move(nextScene_);
    // This reference keeps the outgoing scene alive after runningScene_ moves on.
    RefPtr<Scene> old = runningScene_;
    // Asking for the scene that already runs does not restart it.
    if (next == old.get()) return;
    needsRedraw_ = true;

    if (auto* finishing = dynamic_cast<TransitionScene*>(old.get())) {
        RefPtr<Scene> arrived = finishing->inScene();
        leave(finishing);  // the outgoing scene exits, the incoming one finishes entering
        runningScene_ = arrived;
        // If a transition from A to B runs and B is requested, B simply becomes the running scene,
        // without a second enter. If C is requested instead, B leaves below and C enters.
        if (next == arrived.get()) return;
        // Another change was asked for while the transition ran: the arrived scene goes too.
        old = arrived;
    }

    if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
        transition->setOutScene(old.get());
        runningScene_ = next;
        enter(transition);  // the incoming scene enters; the outgoing one leaves when it ends
        return;
    }

    // In a plain change the old scene has exited and been cleaned up before the new one enters.
    leave(old.get());
    runningScene_ = next;
    enter(next.get());
}

void Director::shutdown() {
    nextScene_.reset();
    if (RefPtr<Scene> running = runningScene_) {
        leave(running.get());
        // Leaving a transition takes out its outgoing scene but leaves the incoming one entered,
        // so that one needs its own exit.
        if (auto* transition = dynamic_cast<TransitionScene*>(running.get())) leave(transition->inScene());
        runningScene_.reset();
    }
    touchDispatcher_.cancelAll();
    ReleasePool::shared().drain();
}

void Director::reset() {
    shutdown();
    // Cleared after the shutdown, so input queued by exit hooks goes too.
    input_.clear();
    frames_ = 0;
    totalTime_ = 0;
    deltaTime_ = 0;
    ended_ = false;
    animating_ = true;
    animationInterval_ = 1.0 / 60;
    needsRedraw_ = true;
    drawEveryFrame_ = false;
    logFrameStats_ = false;
}

}  // namespace engine
