// DesktopRunner: runs an Application in a desktop window: SDL2 video and audio, the GL renderer
// (or the software one where GL would have no GPU, see RendererChoice; also when GL cannot be had
// at all), the SDL2_mixer sound backend and the desktop host calls; then the frame loop, paced to the
// director's animation interval, until the window is closed or the game ends. Between frames the
// process sleeps, waking for input; a frame that changes nothing on screen draws nothing, unless
// $PEGLOOM_DRAW_EVERY_FRAME is 1. The window's size and full-screen state are kept in the
// key-value store when the run ends, for the next one.
#pragma once

#include <iosfwd>

#include "engine/platform/desktop/DesktopWindow.h"

namespace engine {

class Application;

class DesktopRunner {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;

    // A resizable window as `settings` say. Problems that stop the run go to `errors`. The desktop
    // host answers `bundleId` as the application's package identifier.
    static int run(Application& app, const DesktopWindow::Settings& settings, std::ostream& errors,
                   const std::string& bundleId = "");
};

}  // namespace engine
