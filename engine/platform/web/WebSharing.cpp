#include "engine/platform/web/WebSharing.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "engine/host/Clipboard.h"
#include "engine/host/DesktopHostBackend.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, hasShareSheet, (), { return typeof navigator.share === "function" ? 1 : 0; });

// The sheet's promise settles later (or is refused when the player closes it): nothing to wait for.
EM_JS(void, openShareSheet, (const char* text, const char* url), {
    navigator.share({text: UTF8ToString(text), url: UTF8ToString(url)}).catch(function() {});
});

// The write completes later; a page without the permission or the API answers false at once.
EM_JS(int, writeClipboard, (const char* text), {
    if (!navigator.clipboard || typeof navigator.clipboard.writeText !== "function") return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
    return 1;
});
// clang-format on

}  // namespace

void installWebSharing(DesktopHostBackend& host) {
    if (hasShareSheet()) {
        host.define("com/corvane/base/Activity", "share_facebook", "(Ljava/lang/String;Ljava/lang/String;)V",
                    [](const std::vector<HostValue>& args) {
                        const std::string text = args.size() > 0 ? args[0].asString() : "";
                        const std::string url = args.size() > 1 ? args[1].asString() : "";
                        openShareSheet(text.c_str(), url.c_str());
                        return HostValue();
                    });
    }
    Clipboard::shared().setWriter([](const std::string& utf8) { return writeClipboard(utf8.c_str()) != 0; });
}

}  // namespace engine
