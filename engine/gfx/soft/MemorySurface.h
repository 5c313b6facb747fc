// MemorySurface: a PixelSurface with no window, for headless runs and tests: what it is shown is
// kept in memory, with how often and which parts.
#pragma once

#include <cstring>
#include <vector>

#include "engine/gfx/soft/PixelSurface.h"

namespace engine {

class MemorySurface : public PixelSurface {
public:
    MemorySurface(int width, int height) : width_(width), height_(height) {}

    // The screen's new size, from the next frame on (a resized window).
    void resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    void present(const PixelImage& picture, const std::vector<PixelClip>& parts) override {
        if (shown_.width != picture.width || shown_.height != picture.height)
            shown_.resize(picture.width, picture.height);
        for (const PixelClip& part : parts) {
            const size_t bytes = static_cast<size_t>(part.right - part.left) * 4;
            for (int y = part.bottom; y < part.top; ++y)
                std::memcpy(shown_.row(y) + static_cast<size_t>(part.left) * 4,
                            picture.row(y) + static_cast<size_t>(part.left) * 4, bytes);
        }
        lastParts_ = parts;
        ++presents_;
    }

    // What the screen shows, rows from the bottom.
    const PixelImage& shown() const { return shown_; }
    // The parts of the last present, and how many presents there were.
    const std::vector<PixelClip>& lastParts() const { return lastParts_; }
    unsigned presents() const { return presents_; }

private:
    int width_;
    int height_;
    PixelImage shown_;
    std::vector<PixelClip> lastParts_;
    unsigned presents_ = 0;
};

}  // namespace engine
