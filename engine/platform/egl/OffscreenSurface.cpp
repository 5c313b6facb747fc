/*
 * Creates the context and then its screen, passing on the error text of whichever step failed.
 */
#include "engine/platform/egl/OffscreenSurface.h"

namespace engine {

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int width, int height, std::string& error) {
    std::unique_ptr<EglContext> context = EglContext::create(error);
    if (!context) return nullptr;
    std::unique_ptr<OffscreenSurface> surface(new OffscreenSurface(std::move(context)));
    // 0 x 0 skips the resize and leaves a usable context without a picture.
    if ((width > 0 || height > 0) && !surface->screen_.resize(width, height)) {
        error = "the GPU refused a " + std::to_string(width) + " x " + std::to_string(height) + " screen";
        return nullptr;
    }
    return surface;
}

}  // namespace engine
