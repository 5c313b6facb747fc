// SdlWindowSurface: the GL surface of a desktop window: an OpenGL ES 2 context from SDL2 (or a
// desktop OpenGL 2.1 one where ES is missing) on the window, synchronised to the display when
// the driver allows, presenting by swapping buffers. On X11 with GLX_MESA_copy_sub_buffer (Mesa,
// and its software rasteriser above all) a part of the frame can be shown alone, so a frame that
// changed a few digits does not send the whole window to the X server.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/gfx/gl/GlSurface.h"

namespace engine {

class SdlWindowSurface : public GlSurface {
public:
    // Asks SDL for what the window's context will need; call before the window is made.
    static void prepareAttributes();
    // nullptr, with SDL's reason in `error`, when the window takes no GL context at all.
    static std::unique_ptr<SdlWindowSurface> create(SDL_Window* window, std::string& error);
    ~SdlWindowSurface() override;
    SdlWindowSurface(const SdlWindowSurface&) = delete;
    SdlWindowSurface& operator=(const SdlWindowSurface&) = delete;

    int screenWidth() const override;
    int screenHeight() const override;
    unsigned screenFramebuffer() const override { return 0; }
    void present() override { SDL_GL_SwapWindow(window_); }
    bool canPresentPart() const override { return copySubBuffer_ != nullptr; }
    void presentPart(int x, int y, int width, int height) override;
    bool isDesktopGl() const override { return desktopGl_; }

private:
    SdlWindowSurface(SDL_Window* window, SDL_GLContext context, bool desktopGl)
        : window_(window), context_(context), desktopGl_(desktopGl) {}
    // Finds glXCopySubBufferMESA when the context is a GLX one that has it.
    void findPartialPresent();

    SDL_Window* window_;
    SDL_GLContext context_;
    bool desktopGl_;
    // glXCopySubBufferMESA as SDL found it, with the X display and window it works on; nullptr
    // without it.
    void* copySubBuffer_ = nullptr;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
};

}  // namespace engine
