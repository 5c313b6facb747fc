// Director: owns the frame loop, the running scene and scene changes, the design resolution,
// and the per-frame services (scheduler, actions, touch and back-key dispatch).
#pragma once

#include <chrono>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/BackKeyDispatcher.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Geometry.h"
#include "engine/core/KeyEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/gfx/Renderer.h"

namespace engine {

class Node;
class Scene;
class View;

enum class ResolutionPolicy {
    // The design height is fixed; the width follows the frame's aspect ratio.
    FixedHeight,
};

class Director {
public:
    static Director& shared();

    // --- screen -----------------------------------------------------------------------------
    void setView(View* view);
    View* getView() const { return view_; }
    Size getFrameSize() const;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // After the frame changed size (`framePixels`): the design height stays and the width follows
    // the frame's aspect, in whole units.
    void keepDesignHeight(Size framePixels);
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Pixels per design unit.
    float getContentScale() const { return contentScale_; }
    // A point in frame pixels (origin top-left) in design units (origin bottom-left).
    Vec2 convertFrameToDesign(Vec2 pixel) const;
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }

    // --- frame loop -------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Stopped animation means the platform runs no frames until it is started again.
    void stopAnimation() { animating_ = false; }
    // The screen may have been lost meanwhile, so the first frame back is drawn and shown.
    void startAnimation() {
        animating_ = true;
        setScreenLost();
    }
    bool isAnimating() const { return animating_; }
    // Runs one frame: input, completions, scheduler and actions, scene change, drawing (only when
    // needsRedraw()), the key-value store's commit, release pool.
    void mainLoop(float dt);
    // Steps `dt` seconds slept with nothing to handle: the scheduler and actions only. A loop
    // woken early from a planned sleep steps the time slept so far before the frame that handles
    // what woke it, so that what that starts begins at its start and the clocks lose no time.
    void stepSleptTime(float dt);
    // A frame of a loop that sleeps between frames: the time slept first, then the frame.
    void runPacedFrame(const FramePacer::Step& step);
    // Seconds until a frame would have something to do: 0 while anything moves or waits (input,
    // completions, running actions, a scene change, a picture to draw, a per-frame call-back
    // that is not quiet), else until the next scheduled call-back; infinity when only input or a
    // completion can change anything. A platform that sleeps between frames asks after each one
    // (the headless runner steps every frame regardless).
    double secondsUntilNextFrame() const;
    // Draws the running scene now, changed or not (used by screenshots between frames).
    void drawScene();
    unsigned long getFrameCount() const { return frames_; }
    // Seconds of game time stepped so far.
    double getTotalTime() const { return totalTime_; }
    float getDeltaTime() const { return deltaTime_; }

    // --- redrawing --------------------------------------------------------------------------
    // A frame that would look like the last drawn one is not drawn: the screen keeps it. Anything
    // that changes the picture outside the node tree (scene changes, the window, render textures,
    // textures and programs) says so here.
    void setNeedsRedraw() { needsRedraw_ = true; }
    // The window system lost what the screen showed (exposed, resized, restored): the next frame
    // is drawn and shown whole, even if the picture did not change.
    void setScreenLost();
    // A node changed how it looks; it counts only while the node is in the running scene.
    void nodeChanged(const Node& node);
    // Whether the next frame draws: something changed, a transition runs, or every frame is forced.
    bool needsRedraw() const { return needsRedraw_ || drawEveryFrame_ || isTransitionRunning(); }
    // Draws every frame, changed or not, and all of it (a debug setting).
    void setDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    bool isDrawEveryFrame() const { return drawEveryFrame_; }
    // The renderer's figures of the last drawn frame or picture (all 0 without a view).
    FrameStats getFrameStats() const;
    // Logs every drawn frame's figures, one line each, with the time the frame took from its
    // input to its picture (a debug setting).
    void setLogFrameStats(bool log) { logFrameStats_ = log; }

    // --- scenes -----------------------------------------------------------------------------
    // With no running scene, the scene enters at once; otherwise it replaces the running one.
    void runWithScene(Scene* scene);
    // Takes effect after this frame's scheduler step. A transition scene plays first.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    Scene* getNextScene() const { return nextScene_.get(); }
    bool isTransitionRunning() const;
    // Ends the program: the platform leaves its loop, the running scene exits.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    // Exits and drops the running scene; called by the platform after its loop.
    void shutdown();

    // --- input (queued by the platform, dispatched at the start of the next frame) ------------
    void queueTouch(TouchPhase phase, int touchId, Vec2 designLocation,
                    TouchButton button = TouchButton::Primary);
    void queueBackKey();
    void queueKey(const KeyEvent& event);
    // Positive notches scroll up (away from the player).
    void queueWheel(float notches);

    // --- services ---------------------------------------------------------------------------
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }
    BackKeyDispatcher& getBackKeyDispatcher() { return backKeyDispatcher_; }
    Renderer& getRenderer();

    // Back to the state of a fresh start (tests).
    void reset();

private:
    friend class EngineContext;
    Director();
    void dispatchInput();
    void applyNextScene();
    void enter(Scene* scene);
    void leave(Scene* scene);

    struct InputEvent {
        enum class Kind { Touch, BackKey, Key, Wheel };
        Kind kind = Kind::Touch;
        TouchPhase phase = TouchPhase::Began;
        int touchId = 0;
        Vec2 location;
        TouchButton button = TouchButton::Primary;
        KeyEvent key;
        float notches = 0;
    };

    View* view_ = nullptr;
    Size designSize_;
    float contentScale_ = 1;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool ended_ = false;
    unsigned long frames_ = 0;
    double totalTime_ = 0;
    float deltaTime_ = 0;
    bool needsRedraw_ = true;
    bool drawEveryFrame_ = false;
    bool logFrameStats_ = false;
    std::chrono::steady_clock::time_point frameStart_;

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::vector<InputEvent> input_;

    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    BackKeyDispatcher backKeyDispatcher_;
};

}  // namespace engine
