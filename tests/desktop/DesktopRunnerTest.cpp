#include "engine/platform/desktop/DesktopRunner.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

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

// Runs a coloured scene and, a few frames in, clicks and then ends the game.
class ScriptedApp : public engine::Application {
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
        engine::Director& director = engine::Director::shared();
        director.setView(engine::View::current());
        director.setDesignResolutionSize(512, 320, engine::ResolutionPolicy::FixedHeight);
        engine::Scene* scene = engine::Scene::create();
        layer_ = Clicks::create(this);
        scene->addChild(layer_);
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    class Clicks : public engine::LayerColor {
    public:
        static Clicks* create(ScriptedApp* app) {
            auto* layer = engine::createAutoreleased<Clicks>(engine::Color4B{0, 128, 255, 255});
            layer->app_ = app;
            layer->setTouchEnabled(true);
            layer->scheduleUpdate();
            return layer;
        }
        bool onTouchBegan(engine::Touch*) override { return app_->touched(engine::TouchPhase::Began); }
        void onTouchEnded(engine::Touch*) override { app_->touched(engine::TouchPhase::Ended); }
        void update(float) override { app_->frame(); }

    private:
        ScriptedApp* app_ = nullptr;
    };

    bool touched(engine::TouchPhase phase) {
        touches.push_back(phase);
        return true;
    }
    void frame() {
        engine::Director& director = engine::Director::shared();
        if (++frames == 3) {
            drawCalls = director.getRenderer().getFrameStats().drawCalls;
            drawnWithGl = dynamic_cast<engine::GlRenderer*>(&director.getRenderer()) != nullptr;
            openUrlKnown = static_cast<bool>(engine::HostCalls::shared().find(
                "com/corvane/base/Activity", "openURL", "(Ljava/lang/String;)V"));
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event event{};
                event.type = type;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.x = 10;
                event.button.y = 10;
                SDL_PushEvent(&event);
            }
        }
        if (onFrame) onFrame(frames);
        if (frames == 6) director.end();
    }

    Clicks* layer_ = nullptr;
};

// A still screen with a timer every 0.2 s; after its third firing a worker thread posts the
// game's end, which must wake the loop (nothing else is due then).
class StillApp : public engine::Application {
public:
    int frames = 0;
    int fired = 0;

    bool applicationDidFinishLaunching() override {
        engine::Director& director = engine::Director::shared();
        director.setView(engine::View::current());
        director.setDesignResolutionSize(512, 320, engine::ResolutionPolicy::FixedHeight);
        engine::Scene* scene = engine::Scene::create();
        director.getScheduler().scheduleUpdate(
            scene, engine::Callback<void(float)>([this](float) {
                ++frames;
                engine::Director::shared().getScheduler().quietFor(std::numeric_limits<double>::infinity());
            }),
            0, false);
        director.getScheduler().schedule(engine::Callback<void(float)>([this](float) { timer(); }), scene,
                                         0.2f, 2, 0, false);
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    ~StillApp() override {
        if (worker_.joinable()) worker_.join();
    }

private:
    void timer() {
        if (++fired < 3) return;
        worker_ = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            engine::MainThreadQueue::shared().post([] { engine::Director::shared().end(); });
        });
    }
    std::thread worker_;
};

// The window of the run (there is one at a time); SDL numbers windows from 1, one more per window.
SDL_Window* theWindow() {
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
        [[maybe_unused]] static engine::EglContext* kept = engine::EglContext::create(error).release();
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
