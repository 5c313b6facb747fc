// RendererChoice: whether the desktop window draws with OpenGL or with the software renderer.
// OpenGL where a GPU does the work. Where GL itself would only be a software rasteriser (Mesa's
// llvmpipe under Xvfb, a remote X display, a machine without a GPU driver) the engine's own
// software renderer draws the same pictures for a fraction of the memory and start-up time:
// loading llvmpipe and its compiler takes some 65 MiB and a tenth of a second before the first
// frame. $PEGLOOM_RENDERER ("gl", "software", "auto" by default) decides when set.
#pragma once

#include <string>

namespace engine {

enum class RendererKind { Gl, Software };

struct RendererHints {
    // $PEGLOOM_RENDERER, "" when unset.
    std::string setting;
    // Mesa was told to rasterise in software ($LIBGL_ALWAYS_SOFTWARE true).
    bool mesaSoftware = false;
    // The display can give GL a GPU: an X server offering DRI3, DRI2 or NVIDIA's GLX, or any
    // window system other than X11 (where it cannot be asked, GL is assumed to be the GPU's).
    bool gpuDisplay = true;
};

// The renderer to use; `why` gets one line for the log saying what decided it (and, for a
// setting it does not know, that it was ignored).
RendererKind chooseRenderer(const RendererHints& hints, std::string& why);

// The hints of this process: its environment and the display SDL is about to open (asked over
// a short connection of its own, before any window exists).
RendererHints rendererHintsOfThisProcess();

}  // namespace engine
