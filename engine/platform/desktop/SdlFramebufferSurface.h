// SdlFramebufferSurface: a desktop window's own framebuffer (SDL's window surface: shared memory
// with the X server, no GL) as the software renderer's screen. Pictures are copied into the
// window's pixel format part by part (a plain copy, or red and blue swapped, for the formats window
// systems give), and only those parts are sent to the window system.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/soft/PixelSurface.h"

namespace engine {

class SdlFramebufferSurface : public PixelSurface {
public:
    // Call before SDL makes the window's framebuffer: SDL would otherwise back it with a GL
    // renderer where it can, loading the very driver the software renderer is there to avoid.
    static void prepareHints();
    // nullptr, with SDL's reason in `error`, when the window has no framebuffer to draw in.
    static std::unique_ptr<SdlFramebufferSurface> create(SDL_Window* window, std::string& error);

    int screenWidth() const override;
    int screenHeight() const override;
    // A picture of another size than the window's (it was resized since) shows nothing: the next
    // frame is drawn at the new size.
    void present(const PixelImage& picture, const std::vector<PixelClip>& parts) override;

private:
    explicit SdlFramebufferSurface(SDL_Window* window) : window_(window) {}

    SDL_Window* window_;
    std::vector<SDL_Rect> rects_;  // kept between frames: no allocation per present
    bool refused_ = false;
};

}  // namespace engine
