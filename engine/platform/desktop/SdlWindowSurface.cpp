#include "engine/platform/desktop/SdlWindowSurface.h"

namespace engine {
namespace {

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
    return std::unique_ptr<SdlWindowSurface>(new SdlWindowSurface(window, context, desktopGl));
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
