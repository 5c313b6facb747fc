#include "engine/platform/web/WebGlSurface.h"

#include <emscripten/html5.h>

namespace engine {

std::unique_ptr<WebGlSurface> WebGlSurface::create(const std::string& canvas, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = true;
    // The renderer keeps its own picture and copies it whole to the screen, so the browser may
    // drop the drawing buffer after showing it.
    attributes.preserveDrawingBuffer = false;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    // Not on a software fallback that would be slower than the game's own rasteriser.
    attributes.failIfMajorPerformanceCaveat = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvas.c_str(), &attributes);
    if (context <= 0) {
        error = "the browser gives this page no WebGL context (error " + std::to_string(context) + ")";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        error = "the page's WebGL context cannot be made current";
        return nullptr;
    }
    return std::unique_ptr<WebGlSurface>(new WebGlSurface(canvas, static_cast<int>(context)));
}

WebGlSurface::~WebGlSurface() {
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

int WebGlSurface::screenWidth() const {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &width, &height);
    return width;
}

int WebGlSurface::screenHeight() const {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &width, &height);
    return height;
}

}  // namespace engine
