#include "engine/platform/desktop/DesktopRunner.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

#include "engine/actions/ActionScale.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/host/HostCalls.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/egl/EglContext.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// A full-window colour layer that reports its touches.
class TouchLayer : public engine::LayerColor {
public:
    static TouchLayer* create(std::function<void(engine::TouchPhase)> touched) {
        auto* layer = engine::createAutoreleased<TouchLayer>(engine::Color4B{0, 128, 255, 255});
        layer->touched_ = std::move(touched);
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(engine::Touch*) override {
        touched_(engine::TouchPhase::Began);
        return true;
    }
    void onTouchEnded(engine::Touch*) override { touched_(engine::TouchPhase::Ended); }

private:
    std::function<void(engine::TouchPhase)> touched_;
};

// What the games here share: a scene in one design size, and a worker thread joined at the end.
class TestApp : public engine::Application {
public:
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    ~TestApp() override {
        if (worker_.joinable()) worker_.join();
    }

protected:
    // The scene to fill, then run.
    static engine::Scene* newScene() {
        engine::Director& director = engine::Director::shared();
        director.setView(engine::View::current());
        director.setDesignResolutionSize(512, 320, engine::ResolutionPolicy::FixedHeight);
        return engine::Scene::create();
    }
    // `update` at every step of the scheduler, the first ones before any frame's actions.
    static void everyStep(engine::Node* target, std::function<void(float)> update) {
        engine::Director::shared().getScheduler().scheduleUpdate(
            target, engine::Callback<void(float)>(std::move(update)), 0, false);
    }

    std::thread worker_;
};

// A left click at the window's corner, pressed or released, as the window system sends it.
void pushClick(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 10;
    event.button.y = 10;
    SDL_PushEvent(&event);
}

// Runs a coloured scene and, a few frames in, clicks and then ends the game.
class ScriptedApp : public TestApp {
public:
    bool launch = true;
    int frames = 0;
    unsigned drawCalls = 0;
    bool drawnWithGl = false;
    bool openUrlKnown = false;
    std::vector<engine::TouchPhase> touches;
    // Called at every frame with its number, from 1; the run ends after frame 6.
    std::function<void(int)> onFrame;

    bool applicationDidFinishLaunching() override {
        if (!launch) return false;
        engine::Scene* scene = newScene();
        auto* layer = TouchLayer::create([this](engine::TouchPhase phase) { touches.push_back(phase); });
        everyStep(layer, [this](float) { frame(); });
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        return true;
    }

private:
    void frame() {
        engine::Director& director = engine::Director::shared();
        if (++frames == 3) {
            drawCalls = director.getRenderer().getFrameStats().drawCalls;
            drawnWithGl = dynamic_cast<engine::GlRenderer*>(&director.getRenderer()) != nullptr;
            openUrlKnown = static_cast<bool>(engine::HostCalls::shared().find(
                "com/corvane/base/Activity", "openURL", "(Ljava/lang/String;)V"));
            pushClick(SDL_MOUSEBUTTONDOWN);
            pushClick(SDL_MOUSEBUTTONUP);
        }
        if (onFrame) onFrame(frames);
        if (frames == 6) director.end();
    }
};

// A still screen with a timer every 0.2 s; after its third firing a worker thread posts the
// game's end, which must wake the loop (nothing else is due then).
class StillApp : public TestApp {
public:
    int frames = 0;
    int fired = 0;

    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = newScene();
        everyStep(scene, [this](float) {
            ++frames;
            engine::Director::shared().getScheduler().quietFor(std::numeric_limits<double>::infinity());
        });
        engine::Director& director = engine::Director::shared();
        director.getScheduler().schedule(engine::Callback<void(float)>([this](float) { timer(); }), scene,
                                         0.2f, 2, 0, false);
        director.runWithScene(scene);
        return true;
    }

private:
    void timer() {
        if (++fired < 3) return;
        worker_ = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            engine::MainThreadQueue::shared().post([] { engine::Director::shared().end(); });
        });
    }
};

// A still screen that a worker's click wakes after a sleep; the click starts a 0.2 s grow, and
// the frame that handles it is the first drawn after it, so that frame's figures are kept and the
// game ends. The game's clock (every scheduled step summed) is kept against the wall's.
class TapAfterASleepApp : public TestApp {
public:
    static constexpr double kSleep = 0.6;
    double clock = 0;
    double wall = 0;
    float scaleWhenFirstDrawn = 0;

    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = newScene();
        layer_ = TouchLayer::create([this](engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Began) return;
            tapped_ = true;
            layer_->runAction(engine::ScaleTo::create(0.2f, 2));
        });
        everyStep(layer_, [this](float dt) { step(dt); });
        scene->addChild(layer_);
        engine::Director::shared().runWithScene(scene);
        worker_ = std::thread([] {
            std::this_thread::sleep_for(std::chrono::duration<double>(kSleep));
            pushClick(SDL_MOUSEBUTTONDOWN);
            // The offscreen driver's wait does not see an event pushed from another thread; the
            // post wakes the loop as the window system's event would.
            engine::MainThreadQueue::shared().post([] {});
        });
        return true;
    }

private:
    // After the actions' step in the same frame: what the frame draws.
    void step(float dt) {
        const auto now = std::chrono::steady_clock::now();
        engine::Director& director = engine::Director::shared();
        director.getScheduler().quietFor(std::numeric_limits<double>::infinity());
        if (!started_) {
            started_ = true;
            start_ = now;
            return;
        }
        clock += dt;
        if (!tapped_) return;
        scaleWhenFirstDrawn = layer_->getScale();
        wall = std::chrono::duration<double>(now - start_).count();
        director.end();
    }

    TouchLayer* layer_ = nullptr;
    bool started_ = false;
    bool tapped_ = false;
    std::chrono::steady_clock::time_point start_;
};

// The window of the run (there is one at a time); SDL numbers windows from 1, one more per window.
SDL_Window* theWindow() {
    // Windows of earlier runs are destroyed and their numbers give null, so the search goes on to
    // the first number that is alive.
    for (Uint32 id = 1; id < 1000; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
}

// Every run once with each renderer, as PEGLOOM_RENDERER chooses it.
class DesktopRunnerTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        setenv("PEGLOOM_RENDERER", GetParam(), 1);
        engine::Director::shared().reset();  // the run before may have ended it
        // Windows nobody sees, drawn by Mesa's software rasteriser; silent sound.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL_Quit ends SDL's EGL display and Mesa then unloads its driver, whose allocations for
        // the process would look leaked from an unknown module. A context of our own that is never
        // ended keeps the driver loaded.
        std::string error;
        // Being static, this is made in the first SetUp only. release() gives up ownership, so no
        // destructor ends the context.
        [[maybe_unused]] static engine::EglContext* kept = engine::EglContext::create(error).release();
        // The folder belongs to the fixture: runs within one test share what is stored there,
        // while another test has its own.
        engine::FileUtils::shared().setWritablePath(data_.path);
    }

    int run(engine::Application& app, int width = 320, int height = 200, bool sizeGiven = true) {
        engine::DesktopWindow::Settings settings;
        settings.title = "test";
        settings.width = width;
        settings.height = height;
        settings.sizeGiven = sizeGiven;
        return engine::DesktopRunner::run(app, settings, errors_);
    }

    void TearDown() override { unsetenv("PEGLOOM_RENDERER"); }

    bool wantsGl() const { return std::string(GetParam()) == "gl"; }

    void runsFramesWithInputDrawingAndServicesUntilTheGameEnds() {
        ScriptedApp app;
        const int exitCode = run(app);
        ASSERT_EQ(exitCode, engine::DesktopRunner::kExitOk) << errors_.str();
        EXPECT_EQ(app.frames, 6);
        EXPECT_EQ(app.drawCalls, 1u) << "the colour layer was drawn";
        if (wantsGl() && !app.drawnWithGl) GTEST_SKIP() << "no GL context for an SDL window here";
        EXPECT_EQ(app.drawnWithGl, wantsGl());
        EXPECT_TRUE(app.openUrlKnown) << "the desktop host calls are installed";
        EXPECT_EQ(app.touches,
                  (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Ended}));
        EXPECT_EQ(engine::View::current(), nullptr);
        EXPECT_EQ(engine::Director::shared().getRunningScene(), nullptr);
    }

    void aStillScreenSleepsUntilItsNextTimerAndAWorkersCompletionWakesIt() {
        StillApp app;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(run(app), engine::DesktopRunner::kExitOk) << errors_.str();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(app.fired, 3);
        // 0.7 s of a 60 Hz loop would be about 42 frames; sleeping, it is the first, one per firing,
        // the completion's, and a few for the window's own events.
        EXPECT_LE(app.frames, 12);
        EXPECT_LT(took.count(), 5) << "the completion woke the loop";
    }

    void aTapThatWakesASleepStartsWhatItStartsAtItsStart() {
        TapAfterASleepApp app;
        ASSERT_EQ(run(app), engine::DesktopRunner::kExitOk) << errors_.str();
        ASSERT_GT(app.wall, TapAfterASleepApp::kSleep / 2) << "the tap came after a sleep";
        EXPECT_LE(app.scaleWhenFirstDrawn, 1 + 2.0 / 60 / 0.2) << "the grow moved at most about two frames";
        EXPECT_NEAR(app.clock, app.wall, 0.05) << "the time slept still counts for the game's clock";
    }

    TemporaryDirectory data_;
    std::ostringstream errors_;
};

INSTANTIATE_TEST_SUITE_P(Renderers, DesktopRunnerTest, ::testing::Values("gl", "software"));

TEST_P(DesktopRunnerTest, RunsFramesWithInputDrawingAndServicesUntilTheGameEnds) {
    runsFramesWithInputDrawingAndServicesUntilTheGameEnds();
}

TEST_P(DesktopRunnerTest, AStillScreenSleepsUntilItsNextTimerAndAWorkersCompletionWakesIt) {
    aStillScreenSleepsUntilItsNextTimerAndAWorkersCompletionWakesIt();
}

TEST_P(DesktopRunnerTest, ATapThatWakesASleepStartsWhatItStartsAtItsStart) {
    aTapThatWakesASleepStartsWhatItStartsAtItsStart();
}

// The same in a window on an X server, where the loop sleeps on the display's connection itself
// (under xvfb-run, say; skipped without a display).
class DesktopRunnerOnX11Test : public DesktopRunnerTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        DesktopRunnerTest::SetUp();
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
};

INSTANTIATE_TEST_SUITE_P(Renderers, DesktopRunnerOnX11Test, ::testing::Values("software"));

TEST_P(DesktopRunnerOnX11Test, RunsFramesWithInputDrawingAndServicesUntilTheGameEnds) {
    runsFramesWithInputDrawingAndServicesUntilTheGameEnds();
}

TEST_P(DesktopRunnerOnX11Test, AStillScreenSleepsUntilItsNextTimerAndAWorkersCompletionWakesIt) {
    aStillScreenSleepsUntilItsNextTimerAndAWorkersCompletionWakesIt();
}

TEST_P(DesktopRunnerOnX11Test, ATapThatWakesASleepStartsWhatItStartsAtItsStart) {
    aTapThatWakesASleepStartsWhatItStartsAtItsStart();
}

TEST_P(DesktopRunnerTest, ALaunchThatFailsEndsTheRunWithExitCode1) {
    ScriptedApp app;
    app.launch = false;
    const int exitCode = run(app);
    EXPECT_EQ(exitCode, engine::DesktopRunner::kExitFailed);
    EXPECT_NE(errors_.str().find("did not finish launching"), std::string::npos) << errors_.str();
}

struct WindowSeen {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
};

WindowSeen seeWindow() {
    SDL_Window* window = theWindow();
    WindowSeen seen;
    SDL_GetWindowSize(window, &seen.width, &seen.height);
    seen.fullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    return seen;
}

void pressKey(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

TEST_P(DesktopRunnerTest, FullScreenTogglesAndTheWindowIsReopenedAsItWasLeft) {
    // Run 1: a window at the default size; F11 at frame 2 makes it full screen.
    std::vector<WindowSeen> seen;
    ScriptedApp first;
    // A key pushed at frame 2 is handled by a later turn of the loop, so the window is looked at
    // before it, at frame 1, and well after it, at frame 5.
    first.onFrame = [&](int frame) {
        if (frame == 1 || frame == 5) seen.push_back(seeWindow());
        if (frame == 2) pressKey(SDLK_F11);
    };
    const int exitCode = run(first, 800, 500, false);
    ASSERT_EQ(exitCode, 0) << errors_.str();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].width, 800);
    EXPECT_EQ(seen[0].height, 500);
    EXPECT_FALSE(seen[0].fullScreen);
    EXPECT_TRUE(seen[1].fullScreen);

    engine::Director::shared().reset();
    // Run 2 opens full screen; Alt+Enter brings back the window size of run 1.
    seen.clear();
    ScriptedApp second;
    second.onFrame = [&](int frame) {
        if (frame == 1 || frame == 5) seen.push_back(seeWindow());
        if (frame == 2) pressKey(SDLK_RETURN, KMOD_LALT);
    };
    // The default differs on purpose from run 1: finding 800 x 500 after Alt+Enter shows that the
    // size was remembered and not taken from these settings.
    ASSERT_EQ(run(second, 1280, 800, false), 0) << errors_.str();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].fullScreen);
    EXPECT_FALSE(seen[1].fullScreen);
    EXPECT_EQ(seen[1].width, 800);
    EXPECT_EQ(seen[1].height, 500);

    engine::Director::shared().reset();
    // Run 3: a size asked for wins over the remembered one and opens windowed.
    seen.clear();
    ScriptedApp third;
    third.onFrame = [&](int frame) {
        if (frame == 1) seen.push_back(seeWindow());
    };
    ASSERT_EQ(run(third, 720, 450, true), 0) << errors_.str();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].width, 720);
    EXPECT_EQ(seen[0].height, 450);
    EXPECT_FALSE(seen[0].fullScreen);
}

// From 800 x 500 to 700 x 480 the width changes by 100 and the height by 20, so the width is kept
// and the height follows: 700 x 500 / 800 = 437.5, rounded to 438.
TEST_P(DesktopRunnerTest, AResizedWindowIsBroughtBackToTheAspectItOpenedWith) {
    std::vector<WindowSeen> seen;
    ScriptedApp app;
    app.onFrame = [&](int frame) {
        if (frame == 2) SDL_SetWindowSize(theWindow(), 700, 480);
        if (frame == 5) seen.push_back(seeWindow());
    };
    const int exitCode = run(app, 800, 500);
    ASSERT_EQ(exitCode, 0) << errors_.str();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].width, 700) << "16:10, led by the width, which changed more";
    EXPECT_EQ(seen[0].height, 438);
}

}  // namespace
