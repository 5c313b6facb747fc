/*
 * The choice takes two steps: rendererHintsOfThisProcess() gathers what the environment and the
 * display say, and chooseRenderer() ranks those hints without asking the system anything. A
 * setting of gl or software decides first, then Mesa's software switch, then a display without a
 * GPU; GL is what remains. `why` receives the explanation for the caller.
 */
#include "engine/platform/desktop/RendererChoice.h"

#include <SDL.h>

#include <strings.h>

#include <cstring>

#if defined(PEGLOOM_HAVE_XLIB)
#include <X11/Xlib.h>
#endif

namespace engine {
namespace {

// Mesa's own reading of a true-or-false variable: set and not one of its words for false.
bool mesaTrue(const char* value) {
    if (!value) return false;
    // Case does not matter: "FALSE" and "No" are false, while "1" and even "off", which is not in
    // the list, are true.
    for (const char* no : {"0", "n", "no", "f", "false"}) {
        if (strcasecmp(value, no) == 0) return false;
    }
    return true;
}

#if defined(PEGLOOM_HAVE_XLIB)
bool xServerOffersGpu() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true;  // SDL will say what is wrong with the display
    int opcode = 0, event = 0, error = 0;
    bool gpu = false;
    // One of the three is enough, and once it is found the server is not asked about the rest.
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        gpu = gpu || XQueryExtension(display, extension, &opcode, &event, &error);
    XCloseDisplay(display);
    return gpu;
}
#endif

}  // namespace

RendererKind chooseRenderer(const RendererHints& hints, std::string& why) {
    if (hints.setting == "gl") {
        why = "drawing with OpenGL, as PEGLOOM_RENDERER asks";
        return RendererKind::Gl;
    }
    if (hints.setting == "software") {
        why = "drawing in software, as PEGLOOM_RENDERER asks";
        return RendererKind::Software;
    }
    // An unknown setting such as "fast" does not stop the choice: its notice goes in front, and
    // the reason found below is appended.
    why.clear();
    if (!hints.setting.empty() && hints.setting != "auto")
        why = "PEGLOOM_RENDERER=" + hints.setting + " is not gl, software or auto, so it is ignored; ";
    if (hints.mesaSoftware) {
        why += "drawing in software: LIBGL_ALWAYS_SOFTWARE makes GL a software rasteriser too";
        return RendererKind::Software;
    }
    if (!hints.gpuDisplay) {
        why += "drawing in software: the display gives GL no GPU (no DRI3, DRI2 or NV-GLX)";
        return RendererKind::Software;
    }
    why += "drawing with OpenGL";
    return RendererKind::Gl;
}

RendererHints rendererHintsOfThisProcess() {
    RendererHints hints;
    if (const char* setting = SDL_getenv("PEGLOOM_RENDERER")) hints.setting = setting;
    hints.mesaSoftware = mesaTrue(SDL_getenv("LIBGL_ALWAYS_SOFTWARE"));
#if defined(PEGLOOM_HAVE_XLIB)
    // SDL names no driver before its video is initialised; then, as with a driver other than x11,
    // gpuDisplay keeps its default.
    const char* driver = SDL_GetCurrentVideoDriver();
    // Only asked when it matters: a setting decides alone.
    if (driver && std::strcmp(driver, "x11") == 0 && hints.setting != "gl" && hints.setting != "software")
        hints.gpuDisplay = xServerOffersGpu();
#endif
    return hints;
}

}  // namespace engine
