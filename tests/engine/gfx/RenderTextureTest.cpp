/*
 * Checks a render target when drawing goes through a NullRenderer: the clear colour given at begin
 * must end up in the target's own texture, where a sprite already holding that texture sees it.
 * Sizes outside the allowed range must give null.
 */
#include "engine/gfx/RenderTexture.h"

#include <gtest/gtest.h>

#include "engine/gfx/Renderer.h"
#include "engine/gfx/Sprite.h"

namespace engine {
namespace {

TEST(RenderTextureTest, WithoutAGpuTheTextureKeepsTheClearColour) {
    RenderTexture* target = RenderTexture::create(8, 4);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getContentSize(), Size(8, 4));
    Texture2D* texture = target->getTexture();
    // (7, 3) is the last texel of an 8 x 4 target, so checking it beside (0, 0) shows that the
    // clear reaches the far corner.
    EXPECT_EQ(texture->pixelAt(7, 3), (Color4B{0, 0, 0, 0}));

    Sprite* shown = Sprite::createWithTexture(texture);
    NullRenderer renderer;
    const unsigned before = texture->getVersion();
    target->beginWithClear(renderer, {10, 20, 30, 40});
    target->end(renderer);
    EXPECT_EQ(shown->getTexture()->pixelAt(0, 0), (Color4B{10, 20, 30, 40}));
    EXPECT_EQ(shown->getTexture()->pixelAt(7, 3), (Color4B{10, 20, 30, 40}));
    EXPECT_GT(texture->getVersion(), before) << "the renderer must see the change";
    EXPECT_EQ(target->getClearColor(), (Color4B{10, 20, 30, 40}));
}

TEST(RenderTextureTest, SidesMustBePositiveAndBounded) {
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);
    EXPECT_EQ(RenderTexture::create(4, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(Texture2D::kMaxSide + 1, 4), nullptr);
}

}  // namespace
}  // namespace engine
