#include "engine/platform/desktop/SdlFramebufferSurface.h"

#include <cstring>

#include "engine/io/Log.h"
#include "engine/platform/desktop/WindowRows.h"

namespace engine {
namespace {

// How a row of the picture (bytes r, g, b, a; opaque) goes into the window's format.
enum class RowCopy { kSame, kRedBlueSwapped, kConverted };

RowCopy rowCopyFor(Uint32 format) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    // The formats X11 and other window systems give have the picture's bytes, or its red and blue
    // swapped; a 4-byte "x" takes the alpha, 255 in an opaque picture.
    if (format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_XBGR8888) return RowCopy::kSame;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888)
        return RowCopy::kRedBlueSwapped;
#endif
    (void)format;
    return RowCopy::kConverted;
}

// SDL's own conversion sets up a blit for every call; these are one pass over the row.
void copyRow(RowCopy copy, const uint8_t* from, uint8_t* to, int width, const SDL_Surface& surface) {
    if (copy == RowCopy::kSame) {
        std::memcpy(to, from, static_cast<size_t>(width) * 4);
    } else if (copy == RowCopy::kRedBlueSwapped) {
        copyRowRedBlueSwapped(from, to, width);
    } else {
        SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGBA32, from, width * 4, surface.format->format, to,
                          surface.pitch);
    }
}

}  // namespace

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
    const RowCopy copy = rowCopyFor(surface->format->format);
    for (const PixelClip& part : parts) {
        if (part.empty()) continue;
        const int width = part.right - part.left;
        // The picture's rows run from the bottom, the window's from the top.
        for (int y = part.bottom; y < part.top; ++y) {
            const uint8_t* from = picture.row(y) + static_cast<size_t>(part.left) * 4;
            auto* to = static_cast<uint8_t*>(surface->pixels) +
                       static_cast<size_t>(picture.height - 1 - y) * static_cast<size_t>(surface->pitch) +
                       static_cast<size_t>(part.left) * surface->format->BytesPerPixel;
            copyRow(copy, from, to, width, *surface);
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
