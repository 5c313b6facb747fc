// DirectorFixture: a director on a 1280 x 800 frame (1638 x 1024 design units) with a running
// empty scene, stepped by hand with a fixed dt. Each test starts with fresh shared services
// (tests/support/TestMain.cpp), so the director is new.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/gfx/Renderer.h"

namespace testing_support {

class TestView : public engine::View {
public:
    explicit TestView(engine::Size frame) : frame_(frame) {}
    engine::Size getFrameSize() const override { return frame_; }
    engine::Renderer& getRenderer() override { return renderer_; }

private:
    engine::Size frame_;
    engine::NullRenderer renderer_;
};

class DirectorFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override;
    void TearDown() override;

    engine::Director& director() { return engine::Director::shared(); }
    // The running scene created in SetUp.
    engine::Scene* scene() { return director().getRunningScene(); }
    // Runs frames with dt until `seconds` of game time have passed (at least one frame).
    void step(float seconds = kDt, float dt = kDt);
    // A touch at design coordinates, dispatched in the next frame.
    void touch(engine::TouchPhase phase, float x, float y, int id = 0);
    void tap(float x, float y);

    TestView view_{engine::Size(1280, 800)};
};

}  // namespace testing_support
