// WebGlSurface: a WebGL 1 context on the page's canvas, as the GL renderer's surface. The browser
// shows what a frame drew when the frame's callback returns, so presenting is nothing here; a
// frame that draws nothing leaves the canvas showing the last picture.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/gl/GlSurface.h"

namespace engine {

class WebGlSurface : public GlSurface {
public:
    // nullptr with `error` set when the page gets no WebGL context on `canvas` (a CSS selector).
    static std::unique_ptr<WebGlSurface> create(const std::string& canvas, std::string& error);
    ~WebGlSurface() override;

    int screenWidth() const override;
    int screenHeight() const override;
    unsigned screenFramebuffer() const override { return 0; }
    void present() override {}
    bool isDesktopGl() const override { return false; }

private:
    WebGlSurface(std::string canvas, int context) : canvas_(std::move(canvas)), context_(context) {}

    std::string canvas_;
    int context_;
};

}  // namespace engine
