// EglContext: an OpenGL ES 2 context with no window, on Mesa's surfaceless EGL platform, current on
// the thread that made it. The software rasteriser (llvmpipe) draws unless LIBGL_ALWAYS_SOFTWARE is
// set otherwise, so pictures come out the same on every machine.
#pragma once

#include <EGL/egl.h>

#include <memory>
#include <string>

namespace engine {

class EglContext {
public:
    // nullptr, with the reason in `error`, when no context can be made.
    static std::unique_ptr<EglContext> create(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

private:
    EglContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}

    EGLDisplay display_;
    EGLContext context_;
};

}  // namespace engine
