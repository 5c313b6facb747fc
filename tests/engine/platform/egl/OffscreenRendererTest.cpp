/*
 * Covers the offscreen renderer in three situations: no GL driver, a screen of a given size, and a
 * context without a screen. The first runs in a child process and the others in the test's own,
 * where they are skipped if no context can be made.
 */
#include "engine/platform/egl/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

TEST(OffscreenRenderer, WithoutAGlDriverTheRunDrawsNothingAndSaysSoOnce) {
    // glvnd finds no EGL driver at all, as on a machine without Mesa. In a process of its own, so
    // no driver is loaded yet whatever the binary's other tests did.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child changes its own environment only. It prints its log to stderr for the pattern to
    // match, and exits with 0 only for a null renderer and exactly one logged line.
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json", 1);
            LogCapture log;
            const bool none = createOffscreenRenderer(0, 0) == nullptr;
            for (const std::string& line : log.lines) std::fprintf(stderr, "[%s]\n", line.c_str());
            std::exit(none && log.lines.size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^\\[no GL context, so this run draws nothing: [^]]*\\]\n$");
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

    // With size 0 x 0 the renderer must still exist, unlike in the test above; only its drawing is
    // left out.
    renderer.reset();
    std::unique_ptr<Renderer> blind = createOffscreenRenderer(0, 0);
    ASSERT_NE(blind, nullptr);
    auto& none = dynamic_cast<GlRenderer&>(*blind);
    none.drawFrame(scene.get());
    EXPECT_EQ(none.getDrawCalls(), 0u) << "no screen: frames are not drawn";
}

}  // namespace
}  // namespace engine
