// OffscreenBenchView: the GL view the drawing benchmarks measure against, an off-screen square
// surface on Mesa through EGL, made once per benchmark program and drawing every frame whole
// (the same scene each round would otherwise draw nothing after the first).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/platform/egl/OffscreenSurface.h"

class OffscreenBenchView : public engine::View {
public:
    // The view of `side` x `side` pixels, installed as the director's on the first call; nullptr
    // where no GL context can be made.
    static OffscreenBenchView* shared(int side) {
        static std::unique_ptr<OffscreenBenchView> made = [side] {
            std::string error;
            auto surface = engine::OffscreenSurface::create(side, side, error);
            if (!surface) return std::unique_ptr<OffscreenBenchView>();
            auto view = std::unique_ptr<OffscreenBenchView>(
                new OffscreenBenchView(side, std::make_unique<engine::GlRenderer>(std::move(surface))));
            engine::Director& director = engine::Director::shared();
            director.setView(view.get());
            director.setDesignResolutionSize(side, side, engine::ResolutionPolicy::FixedHeight);
            director.setDrawEveryFrame(true);
            return view;
        }();
        return made.get();
    }

    engine::Size getFrameSize() const override { return engine::Size(side_, side_); }
    engine::Renderer& getRenderer() override { return *renderer_; }
    engine::GlRenderer& gl() { return *renderer_; }

private:
    OffscreenBenchView(int side, std::unique_ptr<engine::GlRenderer> renderer)
        : side_(static_cast<float>(side)), renderer_(std::move(renderer)) {}

    float side_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};
