// WebRunner: runs an Application in a browser page: WebGL 1 on the page's canvas through the GL
// renderer (the software renderer into the canvas where the page gets no WebGL), Web Audio sound,
// the page's input (WebInput), the progress store kept in the browser (WebStorage) and the web
// host calls; frames come from requestAnimationFrame, only while something moves or waits
// (WebFrameLoop). A frame that changes nothing on screen draws nothing, and a hidden tab runs none. run()
// returns at once: the page's event loop then drives the game until the page goes away.
#pragma once

#include <iosfwd>
#include <string>

namespace engine {

class Application;

class WebRunner {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;

    // Draws on the canvas named by `canvas` (a CSS selector); `app` must outlive the page.
    // Problems that stop the game go to `errors`, and are shown on the page.
    static int run(Application& app, const std::string& canvas, std::ostream& errors,
                   const std::string& bundleId = "");
};

}  // namespace engine
