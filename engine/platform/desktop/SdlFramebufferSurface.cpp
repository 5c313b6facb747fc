#include "engine/platform/desktop/SdlFramebufferSurface.h"

#include "engine/io/Log.h"

namespace engine {

void SdlFramebufferSurface::prepareHints() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

std::unique_ptr<SdlFramebufferSurface> SdlFramebufferSurface::create(SDL_Window* window, std::string& error) {
    if (!SDL_GetWindowSurface(window)) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlFramebufferSurface>(new SdlFramebufferSurface(window));
}

// The framebuffer's own size: where SDL keeps it at the window's size in points rather than
// pixels (a high-density screen), the picture must still match it.
int SdlFramebufferSurface::screenWidth() const {
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    return surface ? surface->w : 0;
}

int SdlFramebufferSurface::screenHeight() const {
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    return surface ? surface->h : 0;
}

void SdlFramebufferSurface::present(const PixelImage& picture, const std::vector<PixelClip>& parts) {
    // A resized window gets a new surface here; the old one is gone.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w != picture.width || surface->h != picture.height) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    rects_.clear();
    for (const PixelClip& part : parts) {
        if (part.empty()) continue;
        const int width = part.right - part.left;
        // The picture's rows run from the bottom, the window's from the top.
        for (int y = part.bottom; y < part.top; ++y) {
            const uint8_t* from = picture.row(y) + static_cast<size_t>(part.left) * 4;
            auto* to = static_cast<uint8_t*>(surface->pixels) +
                       static_cast<size_t>(picture.height - 1 - y) * static_cast<size_t>(surface->pitch) +
                       static_cast<size_t>(part.left) * surface->format->BytesPerPixel;
            SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGBA32, from, width * 4, surface->format->format, to,
                              surface->pitch);
        }
        rects_.push_back(SDL_Rect{part.left, picture.height - part.top, width, part.top - part.bottom});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (rects_.empty() ||
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0)
        return;
    // Once: a window that refuses one frame is likely to refuse them all.
    if (!refused_) log("the window did not take a frame: %s", SDL_GetError());
    refused_ = true;
}

}  // namespace engine
