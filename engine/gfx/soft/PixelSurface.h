// PixelSurface: the platform's side of the software renderer: a screen that shows pictures of
// opaque pixels (a desktop window's own framebuffer, no GL).
#pragma once

#include <vector>

#include "engine/gfx/soft/PixelImage.h"

namespace engine {

class PixelSurface {
public:
    virtual ~PixelSurface() = default;

    // The screen's size in pixels; it may change between frames (a resized window).
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Shows `parts` of `picture` (the screen's size, rows from the bottom, opaque); the rest of
    // the screen keeps what it showed.
    virtual void present(const PixelImage& picture, const std::vector<PixelClip>& parts) = 0;
};

}  // namespace engine
