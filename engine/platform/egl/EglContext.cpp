/*
 * Makes an OpenGL ES 2 context that needs neither a window nor a surface. create() checks for each
 * EGL feature before relying on it and gives up at the first one missing, with the reason in its
 * error text. On success the context is already current on the calling thread, and the object
 * keeps it until the destructor releases it.
 */
#include "engine/platform/egl/EglContext.h"

#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/StringFormat.h"

namespace engine {
namespace {

// Call this straight after the EGL call that failed: eglGetError() reports the latest call and
// resets the error as it is read.
std::string failure(const char* what) {
    return formatString("%s (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
}

// Matches whole names only: a name that is merely the start of a longer one is passed over and the
// search goes on behind it. A null list, which EGL returns when a query fails, contains nothing.
bool hasExtension(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(std::string& error) {
    // The final 0 keeps a value the user has set. This comes before the first EGL call so that the
    // driver sees it when it loads.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // Without a display, EGL lists the extensions of the library itself, which tell whether the
    // platform can be asked for at all.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY) {
        error = failure("no surfaceless EGL display");
        return nullptr;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        error = failure("the surfaceless EGL display does not initialise");
        return nullptr;
    }
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        error = "EGL cannot make a context current without a surface (EGL_KHR_surfaceless_context)";
        return nullptr;
    }
    // The surface type defaults to windows, so 0 is given to accept configurations that cannot
    // draw to one.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configs);
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                          contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = failure("no OpenGL ES 2 context");
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = failure("the OpenGL ES 2 context cannot be made current");
        // No object owns the context yet, so it is destroyed by hand.
        eglDestroyContext(display, context);
        return nullptr;
    }
    return std::unique_ptr<EglContext>(new EglContext(display, context));
}

EglContext::~EglContext() {
    // A context that is still current would only be marked for deletion, so it is released first.
    // That works only on the thread where it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglReleaseThread();
}

}  // namespace engine
