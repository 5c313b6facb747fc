// DesktopView: the desktop window as the director sees it: its drawable's size in pixels and the
// GL renderer that draws into it.
#pragma once

#include <memory>

#include "engine/core/View.h"
#include "engine/gfx/gl/GlRenderer.h"

namespace engine {

class DesktopView : public View {
public:
    explicit DesktopView(std::unique_ptr<GlRenderer> renderer) : renderer_(std::move(renderer)) {}

    Size getFrameSize() const override {
        GlSurface& surface = renderer_->getSurface();
        return Size(static_cast<float>(surface.screenWidth()), static_cast<float>(surface.screenHeight()));
    }
    Renderer& getRenderer() override { return *renderer_; }

private:
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace engine
