#include "engine/platform/web/WebRunner.h"

#include <emscripten.h>

#include <memory>
#include <ostream>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/debug/SceneDump.h"
#include "engine/gfx/gl/GlView.h"
#include "engine/gfx/soft/SoftwareRenderer.h"
#include "engine/gfx/soft/SoftwareView.h"
#include "engine/host/DesktopHostBackend.h"
#include "engine/host/HostCalls.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Log.h"
#include "engine/platform/web/CanvasPixelSurface.h"
#include "engine/platform/web/WebAudioBackend.h"
#include "engine/platform/web/WebFrameLoop.h"
#include "engine/platform/web/WebGlSurface.h"
#include "engine/platform/web/WebInput.h"
#include "engine/platform/web/WebSharing.h"
#include "engine/platform/web/WebStorage.h"

namespace engine {
namespace {

// clang-format off
EM_JS(void, showFailure, (const char* text), {
    if (Module.pegloomFailed) Module.pegloomFailed(UTF8ToString(text));
});
EM_JS(void, announceFirstFrame, (), {
    if (Module.pegloomFirstFrame) Module.pegloomFirstFrame();
});
// clang-format on

std::unique_ptr<View> openView(const std::string& canvas) {
    std::string error;
    if (std::unique_ptr<WebGlSurface> surface = WebGlSurface::create(canvas, error))
        return std::make_unique<GlView>(std::make_unique<GlRenderer>(std::move(surface)));
    // A game that runs without WebGL beats one that does not run.
    log("%s: drawing in software", error.c_str());
    return std::make_unique<SoftwareView>(
        std::make_unique<SoftwareRenderer>(std::make_unique<CanvasPixelSurface>(canvas)));
}

// Everything the frames need; it lives as long as the page.
struct Page {
    std::unique_ptr<View> view;
    WebInput input;
    WebStorage storage;
    bool painted = false;

    Page(Application& application, const std::string& canvas)
        : view(openView(canvas)), input(application, canvas, [this] { storage.saveCommitted(); }) {}

    void afterFrame() {
        // The frame's touches may have focused an edit box: the page's text field follows at once.
        input.syncTextInput();
        storage.saveCommitted();
        if (!painted && Director::shared().getFrameStats().drawCalls > 0) {
            painted = true;
            announceFirstFrame();
        }
    }
};

}  // namespace

int WebRunner::run(Application& app, const std::string& canvas, std::ostream& errors,
                   const std::string& bundleId) {
    // Made once, never freed: the page's events and frames use it until the page is gone.
    static Page* page = nullptr;
    page = new Page(app, canvas);
    // The launch's size: the application chooses its design size from it.
    page->input.fitCanvas();
    Audio::shared().setBackend(std::make_unique<WebAudioBackend>());
    auto host = std::make_unique<DesktopHostBackend>(UrlOpener(), bundleId);
    installWebSharing(*host);
    HostCalls::shared().setBackend(std::move(host));
    View::setCurrent(page->view.get());
    if (!app.applicationDidFinishLaunching()) {
        errors << "pegloom: the application did not finish launching\n";
        showFailure("The game could not start.");
        return kExitFailed;
    }
    WebFrameLoop::shared().start([] { page->afterFrame(); });
    // Opened in a tab behind others: the frames start when it is shown.
    if (page->input.inBackground()) WebFrameLoop::shared().pause();
    return kExitOk;
}

}  // namespace engine

// The director's state and the running scene as JSON (as the headless runner's `dump`), for the
// tests that drive the page and for a look from the browser's console:
// Module.ccall("pegloom_scene_dump", "string").
extern "C" EMSCRIPTEN_KEEPALIVE const char* pegloom_scene_dump() {
    static std::string json;
    json = engine::SceneDump::toJson(engine::Director::shared());
    return json.c_str();
}
