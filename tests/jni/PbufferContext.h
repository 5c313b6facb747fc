// PbufferContext: an OpenGL ES 2 context current on this thread over an off-screen EGL surface of
// a given size, whose framebuffer 0 stands in for the window surface an Android host makes
// current before it calls the frame loop.
#pragma once

#include <EGL/egl.h>

#include <memory>
#include <string>

namespace testing_support {

class PbufferContext {
public:
    // nullptr, with the reason in `error`, where EGL cannot make one (no Mesa surfaceless platform).
    static std::unique_ptr<PbufferContext> create(int width, int height, std::string& error);
    ~PbufferContext();
    PbufferContext(const PbufferContext&) = delete;
    PbufferContext& operator=(const PbufferContext&) = delete;

    // The colour at (x, y) pixels from the top-left of framebuffer 0, as 0xRRGGBB.
    unsigned pixel(int x, int y) const;

private:
    PbufferContext(EGLDisplay display, EGLSurface surface, EGLContext context, int height)
        : display_(display), surface_(surface), context_(context), height_(height) {}

    EGLDisplay display_;
    EGLSurface surface_;
    EGLContext context_;
    int height_;
};

}  // namespace testing_support
