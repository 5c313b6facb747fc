// The window events after which the screen no longer holds the last frame draw the next one.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/platform/desktop/DesktopInput.h"
#include "tests/support/DirectorFixture.h"

namespace {

class QuietApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class DesktopRedrawTest : public testing_support::DirectorFixture {
protected:
    // Whether the next frame draws after `id` arrives on a window that showed its last frame.
    bool redrawsAfter(SDL_WindowEventID id) {
        step();
        EXPECT_FALSE(director().needsRedraw());
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        input_.handle(event, engine::DesktopInput::Window{640, 400, 1280, 800});
        return director().needsRedraw();
    }

    QuietApp app_;
    engine::DesktopInput input_{app_};
};

TEST_F(DesktopRedrawTest, ShownExposedRestoredOrResizedWindowsDrawAgain) {
    for (SDL_WindowEventID id : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_RESTORED,
                                 SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_SIZE_CHANGED})
        EXPECT_TRUE(redrawsAfter(id)) << "window event " << id;
}

TEST_F(DesktopRedrawTest, MovingOrFocusingTheWindowDrawsNothing) {
    for (SDL_WindowEventID id :
         {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED})
        EXPECT_FALSE(redrawsAfter(id)) << "window event " << id;
}

}  // namespace
