// OffscreenSurface: a GL surface with no window: an EGL context and, as its screen, an off-screen
// picture the frames are drawn into and nobody sees (a screen of 0 x 0 pixels draws no frames).
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/gl/GlCanvas.h"
#include "engine/gfx/gl/GlSurface.h"
#include "engine/platform/egl/EglContext.h"

namespace engine {

class OffscreenSurface : public GlSurface {
public:
    // nullptr, with the reason in `error`, when no GL context can be made.
    static std::unique_ptr<OffscreenSurface> create(int width, int height, std::string& error);

    int screenWidth() const override { return screen_.width(); }
    int screenHeight() const override { return screen_.height(); }
    unsigned screenFramebuffer() const override { return screen_.framebuffer(); }
    void present() override {}
    bool isDesktopGl() const override { return false; }

private:
    explicit OffscreenSurface(std::unique_ptr<EglContext> context) : context_(std::move(context)) {}

    std::unique_ptr<EglContext> context_;  // first, so it outlives the screen
    GlCanvas screen_;
};

}  // namespace engine
