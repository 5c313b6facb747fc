// GlView: a window's GL surface as the director sees it: its size in pixels and the GL renderer
// that draws into it (the desktop window, the Android surface).
#pragma once

#include <memory>

#include "engine/core/View.h"
#include "engine/gfx/gl/GlRenderer.h"

namespace engine {

class GlView : public View {
public:
    explicit GlView(std::unique_ptr<GlRenderer> renderer) : renderer_(std::move(renderer)) {}

    Size getFrameSize() const override {
        GlSurface& surface = renderer_->getSurface();
        return Size(static_cast<float>(surface.screenWidth()), static_cast<float>(surface.screenHeight()));
    }
    Renderer& getRenderer() override { return *renderer_; }

private:
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace engine
