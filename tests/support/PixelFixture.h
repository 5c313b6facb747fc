// PixelFixture: a director drawing through the GL renderer on an off-screen EGL context, for
// tests that look at pixels. The design area is kWidth x kHeight units, one pixel per unit. Where
// no EGL context can be made the test is skipped, saying why.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/gl/GlRenderer.h"

namespace testing_support {

class PixelFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 100;
    static constexpr float kDt = 1.0f / 60;

    PixelFixture();
    ~PixelFixture() override;
    void SetUp() override;
    void TearDown() override;

    engine::Director& director() { return engine::Director::shared(); }
    engine::GlRenderer& renderer() { return *renderer_; }
    engine::Scene* scene() { return director().getRunningScene(); }
    void step(int frames = 1);

    // The running scene as it looks now.
    engine::RefPtr<engine::Texture2D> shoot();
    // The pixel at design point (x, y), origin bottom-left.
    static engine::Color4B at(const engine::Texture2D& picture, int x, int y);

private:
    class GlView;
    std::unique_ptr<GlView> view_;
    engine::GlRenderer* renderer_ = nullptr;
};

// A texture of `width` x `height` texels of one colour, or coloured by texel (x, y from the
// top-left); autoreleased.
engine::Texture2D* solid(int width, int height, engine::Color4B color);
engine::Texture2D* painted(int width, int height, engine::Color4B (*color)(int x, int y));

// Each channel within `tolerance` of the expected one.
::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance = 2);

}  // namespace testing_support
