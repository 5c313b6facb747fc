#include "engine/platform/desktop/DesktopRunner.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/host/HostCalls.h"
#include "engine/platform/egl/EglContext.h"

namespace {

// Runs a coloured scene and, a few frames in, clicks and then ends the game.
class ScriptedApp : public engine::Application {
public:
    bool launch = true;
    int frames = 0;
    unsigned drawCalls = 0;
    bool openUrlKnown = false;
    std::vector<engine::TouchPhase> touches;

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
            drawCalls = dynamic_cast<engine::GlRenderer&>(director.getRenderer()).getDrawCalls();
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
        if (frames == 6) director.end();
    }

    Clicks* layer_ = nullptr;
};

class DesktopRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Windows nobody sees, drawn by Mesa's software rasteriser; silent sound.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL_Quit ends SDL's EGL display and Mesa then unloads its driver, whose allocations for
        // the process would look leaked from an unknown module. A context of our own that is never
        // ended keeps the driver loaded.
        std::string error;
        [[maybe_unused]] static engine::EglContext* kept = engine::EglContext::create(error).release();
    }
    std::ostringstream errors_;
};

TEST_F(DesktopRunnerTest, RunsFramesWithInputDrawingAndServicesUntilTheGameEnds) {
    ScriptedApp app;
    const int exitCode = engine::DesktopRunner::run(app, "test", 320, 200, errors_);
    if (exitCode != 0 && errors_.str().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no GL context for an SDL window here: " << errors_.str();
    ASSERT_EQ(exitCode, engine::DesktopRunner::kExitOk) << errors_.str();
    EXPECT_EQ(app.frames, 6);
    EXPECT_EQ(app.drawCalls, 1u) << "the colour layer was drawn";
    EXPECT_TRUE(app.openUrlKnown) << "the desktop host calls are installed";
    EXPECT_EQ(app.touches,
              (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Ended}));
    EXPECT_EQ(engine::View::current(), nullptr);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), nullptr);
}

TEST_F(DesktopRunnerTest, ALaunchThatFailsEndsTheRunWithExitCode1) {
    ScriptedApp app;
    app.launch = false;
    const int exitCode = engine::DesktopRunner::run(app, "test", 320, 200, errors_);
    if (exitCode != 0 && errors_.str().find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no GL context for an SDL window here: " << errors_.str();
    EXPECT_EQ(exitCode, engine::DesktopRunner::kExitFailed);
    EXPECT_NE(errors_.str().find("did not finish launching"), std::string::npos) << errors_.str();
}

}  // namespace
