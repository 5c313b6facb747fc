#include "engine/platform/egl/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

TEST(OffscreenRenderer, WithoutAGlDriverTheRunDrawsNothingAndSaysSoOnce) {
    // glvnd finds no EGL driver at all, as on a machine without Mesa. (Each test runs in a process
    // of its own, so no driver is loaded yet.)
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json", 1);
    LogCapture log;
    EXPECT_EQ(createOffscreenRenderer(0, 0), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("no GL context, so this run draws nothing: ", 0), 0u) << log.lines[0];
}

TEST(OffscreenRenderer, FramesGoToAnUnseenScreenOfTheGivenSizeOrNowhere) {
    LogCapture log;
    std::unique_ptr<Renderer> renderer = createOffscreenRenderer(64, 32);
    if (!renderer) GTEST_SKIP() << "no EGL context can be made here: " << log.lines.front();
    auto& gl = dynamic_cast<GlRenderer&>(*renderer);
    EXPECT_EQ(gl.getSurface().screenWidth(), 64);
    EXPECT_EQ(gl.getSurface().screenHeight(), 32);
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create({255, 0, 0, 255}, 10, 10));
    gl.drawFrame(scene.get());
    EXPECT_EQ(gl.getDrawCalls(), 1u);

    renderer.reset();
    std::unique_ptr<Renderer> blind = createOffscreenRenderer(0, 0);
    ASSERT_NE(blind, nullptr);
    auto& none = dynamic_cast<GlRenderer&>(*blind);
    none.drawFrame(scene.get());
    EXPECT_EQ(none.getDrawCalls(), 0u) << "no screen: frames are not drawn";
}

}  // namespace
}  // namespace engine
