/*
 * Builds the GL renderer on an off-screen surface and gives it ownership of that surface; failure
 * is logged here, so callers only have to handle the null result.
 */
#include "engine/platform/egl/OffscreenRenderer.h"

#include "engine/gfx/gl/GlRenderer.h"
#include "engine/io/Log.h"
#include "engine/platform/egl/OffscreenSurface.h"

namespace engine {

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height) {
    std::string error;
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::create(width, height, error);
    if (!surface) {
        log("no GL context, so this run draws nothing: %s", error.c_str());
        return nullptr;
    }
    return std::make_unique<GlRenderer>(std::move(surface));
}

}  // namespace engine
