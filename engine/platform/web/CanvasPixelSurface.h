// CanvasPixelSurface: the software renderer's screen on a page without WebGL: the changed parts
// of each picture are put into the canvas's 2D context.
#pragma once

#include <string>

#include "engine/gfx/soft/PixelSurface.h"

namespace engine {

class CanvasPixelSurface : public PixelSurface {
public:
    explicit CanvasPixelSurface(std::string canvas) : canvas_(std::move(canvas)) {}

    int screenWidth() const override;
    int screenHeight() const override;
    void present(const PixelImage& picture, const std::vector<PixelClip>& parts) override;

private:
    std::string canvas_;
    std::vector<uint8_t> rows_;  // a part, top row first, as the canvas takes it
};

}  // namespace engine
