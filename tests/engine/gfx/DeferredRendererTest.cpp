/*
 * Wraps a renderer that is created only when something needs real output, and counts how often the
 * factory runs. Empty frames and program links must not trigger it, while a screenshot or a render
 * texture does so once. A factory that returns nothing covers a machine without a GPU.
 */
#include "engine/gfx/DeferredRenderer.h"

#include <gtest/gtest.h>

#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/ShaderProgram.h"
#include "tests/support/CountingRenderer.h"

namespace engine {
namespace {

// A deferred renderer over a counting one, counting how often it is made.
struct Deferred {
    int made = 0;
    testing_support::CountingRenderer* inner = nullptr;
    // The factory captures this, so a Deferred must stay where it was built and not be copied or
    // moved.
    DeferredRenderer renderer{[this]() -> std::unique_ptr<Renderer> {
        ++made;
        auto counting = std::make_unique<testing_support::CountingRenderer>();
        // Taken before ownership passes to the deferred renderer; null until the first creation.
        inner = counting.get();
        return counting;
    }};
};

TEST(DeferredRenderer, FramesAndProgramsDoNotMakeTheRealRenderer) {
    Deferred deferred;
    deferred.renderer.drawFrame(nullptr);
    ShaderProgram* program = ShaderProgram::createWithSources("void main() {}", "void main() {}");
    ASSERT_NE(program, nullptr);
    std::string error;
    EXPECT_TRUE(deferred.renderer.linkProgram(*program, error)) << "accepted, compiled when first drawn with";
    EXPECT_EQ(deferred.made, 0);
    EXPECT_FALSE(deferred.renderer.isMade());
}

TEST(DeferredRenderer, APictureOrARenderTextureMakesItOnceAndFramesFollow) {
    Deferred deferred;
    std::string error;
    // Even a screenshot that fails makes the renderer.
    EXPECT_FALSE(deferred.renderer.saveScreenshot(nullptr, "unused.png", error));
    EXPECT_EQ(deferred.made, 1);
    RenderTexture* target = RenderTexture::create(4, 4);
    deferred.renderer.beginRenderTexture(*target, {1, 2, 3, 255});
    deferred.renderer.endRenderTexture(*target);
    EXPECT_EQ(deferred.made, 1);
    deferred.renderer.drawFrame(nullptr);
    // Counts only the frame drawn after the renderer was made.
    EXPECT_EQ(deferred.inner->frames, 1);
}

TEST(DeferredRenderer, WithNoGpuItStaysOneThatDrawsNothing) {
    // The factory runs but yields null, so the calls below must work without an inner renderer.
    DeferredRenderer none([] { return std::unique_ptr<Renderer>(); });
    std::string error;
    EXPECT_FALSE(none.saveScreenshot(nullptr, "unused.png", error));
    EXPECT_NE(error.find("no renderer"), std::string::npos);
    RenderTexture* target = RenderTexture::create(2, 2);
    none.beginRenderTexture(*target, {9, 8, 7, 255});
    EXPECT_EQ(target->getTexture()->pixelAt(1, 1).r, 9) << "the clear still happens, as without a GPU";
}

}  // namespace
}  // namespace engine
