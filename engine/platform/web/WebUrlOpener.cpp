// UrlOpener in a browser page: a web address opens in a new tab, cut off from the game's page.
#include <emscripten.h>

#include "engine/host/UrlOpener.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, openInNewTab, (const char* url), {
    // "noopener": the opened page gets no handle on the game's window. With it the browser
    // answers null even when it opened the tab, so only an exception counts as a refusal.
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (error) {
        return 0;
    }
});
// clang-format on

}  // namespace

bool UrlOpener::open(const std::string& url) const {
    if (!isWebUrl(url)) {
        log("openURL: not a web address, ignored: %s", url.c_str());
        return false;
    }
    if (!openInNewTab(url.c_str())) {
        log("openURL: the browser would not open %s", url.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
