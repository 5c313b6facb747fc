// SoftwareView: a window's pixel surface as the director sees it: its size in pixels and the
// software renderer that draws into it.
#pragma once

#include <memory>

#include "engine/core/View.h"
#include "engine/gfx/soft/SoftwareRenderer.h"

namespace engine {

class SoftwareView : public View {
public:
    explicit SoftwareView(std::unique_ptr<SoftwareRenderer> renderer) : renderer_(std::move(renderer)) {}

    Size getFrameSize() const override {
        PixelSurface& surface = renderer_->getSurface();
        return Size(static_cast<float>(surface.screenWidth()), static_cast<float>(surface.screenHeight()));
    }
    Renderer& getRenderer() override { return *renderer_; }

private:
    std::unique_ptr<SoftwareRenderer> renderer_;
};

}  // namespace engine
