/*
 * Builds an OpenGL ES 2 context over a pbuffer on EGL's surfaceless platform and reads single
 * pixels back from it. create() goes through display, configuration, surface and context in that
 * order and hands out an object only once the context is current; the destructor undoes the last
 * steps. pixel() reads from whichever context is current, so this one must still be current on the
 * calling thread.
 */
#include "tests/jni/PbufferContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdlib>

namespace testing_support {

std::unique_ptr<PbufferContext> PbufferContext::create(int width, int height, std::string& error) {
    // The 0 keeps a value the environment already holds. It is set before EGL starts because Mesa
    // reads it when it picks a driver.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // This is an extension function, so it is looked up at run time; a null result is treated as
    // having no display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "no surfaceless EGL display";
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig can succeed with no match at all, so the count is checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
        error = "no EGL configuration with pbuffers and OpenGL ES 2";
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    // eglCreateContext makes a context for the API bound at that moment, so the binding comes
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, surface, surface, context)) {
        error = "no current OpenGL ES 2 context over a pbuffer";
        // Either object may exist although the other failed, so each is tested and released on its
        // own.
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        return nullptr;
    }
    return std::unique_ptr<PbufferContext>(new PbufferContext(display, surface, context, height));
}

PbufferContext::~PbufferContext() {
    // The display stays initialised: ending it would unload Mesa's driver under the engine.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // EGL puts off destroying a context that is still current, which is why it is released from
    // the thread first.
    eglDestroyContext(display_, context_);
    eglDestroySurface(display_, surface_);
}

unsigned PbufferContext::pixel(int x, int y) const {
    unsigned char rgba[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL counts rows from the bottom: with a height of 100, y = 0 reads row 99 and y = 99 reads
    // row 0.
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
}

}  // namespace testing_support
