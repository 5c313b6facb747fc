// X11ShmSurface: an X11 window shown from memory shared with the X server (MIT-SHM), in place of
// SDL's framebuffer for the software renderer. SDL's present waits for the server to answer
// after every frame, a round trip and a second wake-up of the game per frame; here the server's
// note that it has read the memory arrives while the game sleeps and is taken with the next
// frame's events. The memory is written again only once the server has read it (otherwise the
// game waits for it then), so a frame never shows half of the next.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/soft/PixelSurface.h"

namespace engine {

class X11ShmSurface : public PixelSurface {
public:
    // nullptr for a window that is not on X11 (`error` left empty), and with the reason in
    // `error` for a server that shares no memory with the game (a remote display) or a window
    // whose pixels are not 8-bit RGB.
    static std::unique_ptr<X11ShmSurface> create(SDL_Window* window, std::string& error);
    ~X11ShmSurface() override;

    int screenWidth() const override;
    int screenHeight() const override;
    // A picture of another size than the window's shows nothing: the next frame is drawn at the
    // new size.
    void present(const PixelImage& picture, const std::vector<PixelClip>& parts) override;

private:
    struct Connection;
    struct Image;

    X11ShmSurface(SDL_Window* window, std::unique_ptr<Connection> connection);
    // The shared image at `width` x `height`; false (logged once) when the server refuses it.
    bool imageOf(int width, int height);
    // Until the server has read the image put last.
    void waitUntilRead();

    SDL_Window* window_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Image> image_;
    unsigned long lastPut_ = 0;  // the request that put the image last; 0: none pending
    bool refused_ = false;
};

}  // namespace engine
