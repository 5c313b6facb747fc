/*
 * Copies the changed rectangles of a bottom-up picture onto the top-down canvas. For each
 * non-empty part, present() packs its rows without gaps into rows_ and hands that block to the
 * page's script, which paints it at the part's place. Both size getters ask for the canvas's size
 * on each call, so a resize needs no notice here.
 */
#include "engine/platform/web/CanvasPixelSurface.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

namespace engine {
namespace {

// clang-format off
EM_JS(void, putCanvasPixels, (const char* selector, const uint8_t* pixels, int left, int top, int width,
                              int height), {
    const canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    const context = canvas.getContext("2d", {alpha: false});
    // The heap may be shared with the workers: the image takes a copy.
    const bytes = new Uint8ClampedArray(width * height * 4);
    bytes.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
    context.putImageData(new ImageData(bytes, width, height), left, top);
});
// clang-format on

}  // namespace

int CanvasPixelSurface::screenWidth() const {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &width, &height);
    return width;
}

int CanvasPixelSurface::screenHeight() const {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &width, &height);
    return height;
}

void CanvasPixelSurface::present(const PixelImage& picture, const std::vector<PixelClip>& parts) {
    for (const PixelClip& part : parts) {
        if (part.empty()) continue;
        const int width = part.right - part.left;
        const int height = part.top - part.bottom;
        // The buffer is shared by the parts of every frame, so memory grows only when a part is
        // larger than any before it.
        rows_.resize(static_cast<size_t>(width) * height * 4);
        // The picture's rows run from the bottom, the canvas's from the top.
        for (int y = 0; y < height; ++y) {
            // The top edge is exclusive: with top 10 and bottom 4, y = 0 reads picture row 9 and y
            // = 5 reads row 4.
            const uint8_t* from = picture.row(part.top - 1 - y) + static_cast<size_t>(part.left) * 4;
            std::memcpy(rows_.data() + static_cast<size_t>(y) * width * 4, from,
                        static_cast<size_t>(width) * 4);
        }
        // The canvas counts from its top edge, so in a picture 100 rows high a part with top 10
        // lands at row 90.
        putCanvasPixels(canvas_.c_str(), rows_.data(), part.left, picture.height - part.top, width, height);
    }
}

}  // namespace engine
