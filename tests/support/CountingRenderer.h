// CountingRenderer: a renderer that draws nothing and counts the frames the director hands it,
// and RedrawFixture, the director fixture drawing through one, for tests of when frames are drawn.
#pragma once

#include "engine/gfx/Renderer.h"
#include "tests/support/DirectorFixture.h"

namespace testing_support {

class CountingRenderer : public engine::NullRenderer {
public:
    void drawFrame(engine::Node*) override { ++frames; }
    void screenLost() override { ++screensLost; }
    int frames = 0;
    int screensLost = 0;
};

class RedrawFixture : public DirectorFixture {
protected:
    class CountingView : public engine::View {
    public:
        engine::Size getFrameSize() const override { return engine::Size(1280, 800); }
        engine::Renderer& getRenderer() override { return renderer; }
        CountingRenderer renderer;
    };

    void SetUp() override {
        DirectorFixture::SetUp();
        engine::View::setCurrent(&counting_);
        director().setView(&counting_);
        director().setDesignResolutionSize(1638, 1024, engine::ResolutionPolicy::FixedHeight);
    }

    // Frames drawn so far.
    int frames() const { return counting_.renderer.frames; }
    // Frames drawn while `ticks` frames run.
    int framesOver(int ticks) {
        const int before = frames();
        for (int i = 0; i < ticks; ++i) director().mainLoop(kDt);
        return frames() - before;
    }

    CountingView counting_;
};

}  // namespace testing_support
