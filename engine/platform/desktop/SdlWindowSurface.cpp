/*
 * Creates a GL context for an SDL window and shows frames, whole or in part. prepareAttributes
 * must run before the window is made; create then tries OpenGL ES 2, falls back to desktop OpenGL
 * 2.1, and has findPartialPresent look for a GLX call that copies part of the back buffer. What it
 * finds is kept in the members presentPart uses.
 */
#include "engine/platform/desktop/SdlWindowSurface.h"

#include <SDL_syswm.h>

#include <cstring>

namespace engine {
namespace {

// SDL keeps these attributes globally and reads them when a context is created, so a call affects
// the next SDL_GL_CreateContext, not an existing context. A profile mask of 0 withdraws the ES
// request.
void requestContext(bool desktopGl) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, desktopGl ? 0 : SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktopGl ? 1 : 0);
}

}  // namespace

void SdlWindowSurface::prepareAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    requestContext(false);
}

std::unique_ptr<SdlWindowSurface> SdlWindowSurface::create(SDL_Window* window, std::string& error) {
    bool desktopGl = false;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // Copied now, because the second attempt can replace SDL's error text and the final
        // message reports both.
        const std::string esError = SDL_GetError();
        requestContext(true);
        desktopGl = true;
        context = SDL_GL_CreateContext(window);
        if (!context) {
            error = "no OpenGL ES 2 context (" + esError + ") and no OpenGL 2.1 one (" + SDL_GetError() + ")";
            return nullptr;
        }
    }
    // Frames wait for the display where the driver can; the run loop paces them otherwise.
    SDL_GL_SetSwapInterval(1);
    std::unique_ptr<SdlWindowSurface> surface(new SdlWindowSurface(window, context, desktopGl));
    surface->findPartialPresent();
    return surface;
}

void SdlWindowSurface::findPartialPresent() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL may have made an EGL context on X11 instead: then no GLX context is current.
    using CurrentContext = void* (*)();
    using QueryExtensions = const char* (*)(Display*, int);
    auto current = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!current || !query || !current()) return;
    Display* display = info.info.x11.display;
    const char* extensions = query(display, DefaultScreen(display));
    // The extension string decides, since a GLX lookup may return an address even for an
    // unsupported function. Each early return leaves copySubBuffer_ null, so canPresentPart stays
    // false.
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return;
    copySubBuffer_ = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    display_ = display;
    drawable_ = info.info.x11.window;
#endif
}

void SdlWindowSurface::presentPart(int x, int y, int width, int height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Outside the part the back buffer holds nothing worth showing; the window keeps its pixels.
    using CopySubBuffer = void (*)(Display*, Window, int, int, int, int);
    // Call only when canPresentPart is true: the pointer is not checked here. GLX counts x and y
    // from the window's lower left corner.
    reinterpret_cast<CopySubBuffer>(copySubBuffer_)(static_cast<Display*>(display_), drawable_, x, y, width,
                                                    height);
#else
    (void)x, (void)y, (void)width, (void)height;
    present();
#endif
}

SdlWindowSurface::~SdlWindowSurface() {
    SDL_GL_DeleteContext(context_);
}

int SdlWindowSurface::screenWidth() const {
    int width = 0;
    SDL_GL_GetDrawableSize(window_, &width, nullptr);
    return width;
}

int SdlWindowSurface::screenHeight() const {
    int height = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &height);
    return height;
}

}  // namespace engine
