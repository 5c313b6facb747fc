/*
 * Drives the engine from the host's calls: start puts a new renderer under the view, the first
 * usable size launches the application, and after that a refresh steps the director when a frame
 * is due. The view, the launched and paused flags and the frame clock are shared by these steps,
 * so start has to come before surfaceChanged can launch anything. Touches and the back key are
 * queued on the director rather than handled at once. Once the director has ended, an unpaused
 * refresh shuts it down and answers kGameEnded.
 */
#include "engine/platform/android/AndroidFrameLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/gfx/gl/GlView.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/android/AndroidApplication.h"
#include "engine/platform/android/AndroidSurface.h"

namespace engine {
namespace {

// A stall (the app was frozen, a debugger) must not jump the game by seconds.
constexpr double kLongestStep = 0.25;
constexpr double kNanosPerSecond = 1e9;

// The casts are unchecked. They hold because start builds view_ as a GlView over a GlRenderer over
// an AndroidSurface; another renderer or surface type there would break this.
AndroidSurface& surfaceOf(View& view) {
    return static_cast<AndroidSurface&>(static_cast<GlRenderer&>(view.getRenderer()).getSurface());
}

}  // namespace

AndroidFrameLoop& AndroidFrameLoop::shared() {
    // Never destroyed: the process ends with the activity, and nodes may outlive static destruction.
    static AndroidFrameLoop* loop = new AndroidFrameLoop();
    return *loop;
}

// Constructor and destructor are defined here, where Application is a complete type, because the
// header only forward-declares what its unique_ptr members delete.
AndroidFrameLoop::AndroidFrameLoop() = default;
AndroidFrameLoop::~AndroidFrameLoop() = default;

void AndroidFrameLoop::start(const std::string& assetDir, const std::string& dataDir) {
    if (!app_) {
        FileUtils& files = FileUtils::shared();
        files.setAssetRoots({assetDir});
        if (!dataDir.empty()) files.setWritablePath(dataDir);
        app_ = createAndroidApplication();
    }
    // A rebuilt view begins at the old surface's size, say 1080 x 1920, until surfaceChanged
    // reports another; the very first one begins at 0 x 0.
    int width = 0;
    int height = 0;
    if (view_) {
        width = surfaceOf(*view_).screenWidth();
        height = surfaceOf(*view_).screenHeight();
    }
    // The old renderer's GL names belonged to the lost context; the new one has none yet, so
    // deleting them first touches nothing.
    Director& director = Director::shared();
    // Read while the old view is still in place, to be handed to its replacement below.
    const Size design = director.getWinSize();
    View::setCurrent(nullptr);
    // Both pointers to the old view are dropped before the reset destroys it.
    if (director.getView() == view_.get()) director.setView(nullptr);
    view_.reset();
    view_ = std::make_unique<GlView>(
        std::make_unique<GlRenderer>(std::make_unique<AndroidSurface>(width, height)));
    View::setCurrent(view_.get());
    if (launched_) {
        director.setView(view_.get());
        director.setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FixedHeight);
    }
    restartClock();
}

void AndroidFrameLoop::surfaceChanged(int width, int height) {
    // An empty size is ignored, so the launch waits for the first usable one.
    if (!view_ || width <= 0 || height <= 0) return;
    surfaceOf(*view_).setSize(width, height);
    Director& director = Director::shared();
    if (launched_) {
        director.keepDesignHeight(Size(static_cast<float>(width), static_cast<float>(height)));
        return;
    }
    // Set before the call, so a failed launch is not tried again: later sizes take the branch
    // above.
    launched_ = true;
    if (!app_->applicationDidFinishLaunching()) {
        log("the application did not finish launching");
        director.end();
        return;
    }
    // Paused before the first surface came: the game starts in the background.
    if (paused_) app_->enterBackground();
}

AndroidFrameLoop::Frame AndroidFrameLoop::drawFrame(long long frameTimeNanos) {
    Director& director = Director::shared();
    // Tested before hasEnded, so a game that ended while paused is reported after the resume.
    if (!launched_ || paused_) return kFrameKept;
    if (director.hasEnded()) return ended();
    if (!director.isAnimating()) {
        restartClock();
        return kFrameKept;
    }
    const auto interval =
        static_cast<long long>(std::llround(director.getAnimationInterval() * kNanosPerSecond));
    // Displays refresh faster than the game's interval on many phones: those refreshes wait.
    // A quarter interval early is on time.
    if (lastFrame_ >= 0 && frameTimeNanos < nextDue_ - interval / 4) return kFrameKept;
    double dt = 0;
    // The first frame after a clock restart steps by 0. A gap of 3 s is cut to 0.25 s, and a time
    // that runs backwards gives 0.
    if (lastFrame_ >= 0) dt = std::clamp((frameTimeNanos - lastFrame_) / kNanosPerSecond, 0.0, kLongestStep);
    const bool behind = lastFrame_ < 0 || frameTimeNanos > nextDue_ + interval;
    // Counting from the due time keeps small delays from adding up: due at 100 ms and drawn at 105
    // ms, the next is due at 116.67 ms. A frame more than one interval late, say at 120 ms, starts
    // a new schedule at 136.67 ms instead of a burst of catch-up frames.
    nextDue_ = behind ? frameTimeNanos + interval : nextDue_ + interval;
    lastFrame_ = frameTimeNanos;

    AndroidSurface& surface = surfaceOf(*view_);
    // Drops a present noted before this step, so the take after mainLoop tells of this step alone.
    surface.takePresented();
    director.mainLoop(static_cast<float>(dt));
    const bool drawn = surface.takePresented();
    if (director.hasEnded()) return ended();
    return drawn ? kFrameDrawn : kFrameKept;
}

AndroidFrameLoop::Frame AndroidFrameLoop::ended() {
    // The running scene exits now, not whenever the process goes (which also calls nothing).
    Director::shared().shutdown();
    return kGameEnded;
}

// ---- input ----------------------------------------------------------------------------------

void AndroidFrameLoop::touches(TouchPhase phase, const std::vector<int>& ids, const std::vector<float>& xs,
                               const std::vector<float>& ys) {
    if (!launched_) return;
    Director& director = Director::shared();
    // Arrays of unequal length are cut to the shortest: three ids with two xs queue at most two
    // touches.
    const size_t count = std::min({ids.size(), xs.size(), ys.size()});
    for (size_t i = 0; i < count; ++i) {
        director.queueTouch(phase, ids[i], director.convertFrameToDesign(Vec2(xs[i], ys[i])));
    }
}

void AndroidFrameLoop::touchesBegin(int id, float x, float y) {
    touches(TouchPhase::Began, {id}, {x}, {y});
}

void AndroidFrameLoop::touchesMove(const std::vector<int>& ids, const std::vector<float>& xs,
                                   const std::vector<float>& ys) {
    touches(TouchPhase::Moved, ids, xs, ys);
}

void AndroidFrameLoop::touchesEnd(int id, float x, float y) {
    touches(TouchPhase::Ended, {id}, {x}, {y});
}

void AndroidFrameLoop::touchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                                     const std::vector<float>& ys) {
    touches(TouchPhase::Cancelled, ids, xs, ys);
}

void AndroidFrameLoop::backKey() {
    if (launched_) Director::shared().queueBackKey();
}

// ---- life cycle -----------------------------------------------------------------------------

void AndroidFrameLoop::pause() {
    // A repeated pause does not notify the application again. Before the launch only the flag is
    // kept, and surfaceChanged passes it on.
    if (paused_) return;
    paused_ = true;
    if (launched_ && !Director::shared().hasEnded()) app_->enterBackground();
}

void AndroidFrameLoop::resume() {
    if (!paused_) return;
    paused_ = false;
    // Time spent in the background must not count as a step.
    restartClock();
    if (launched_ && !Director::shared().hasEnded()) app_->applicationWillEnterForeground();
}

}  // namespace engine
