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

// The asynchronous Clipboard API would tell only after the toast whether the text got there (it
// is refused without the permission or outside the tap's activation); a copy from a hidden text
// area answers at once, and truly.
EM_JS(int, writeClipboard, (const char* text), {
    const area = document.createElement("textarea");
    area.value = UTF8ToString(text);
    area.setAttribute("readonly", "");  // no on-screen keyboard for it
    area.style.cssText = "position:fixed;left:0;top:0;opacity:0;pointer-events:none";
    const focused = document.activeElement;
    document.body.appendChild(area);
    area.select();
    let copied = false;
    try {
        copied = document.execCommand("copy");
    } catch (error) {
    }
    area.remove();
    if (focused && focused.focus) focused.focus({preventScroll: true});
    return copied ? 1 : 0;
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
