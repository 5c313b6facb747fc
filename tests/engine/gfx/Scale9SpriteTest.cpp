/*
 * Checks how a nine-slice sprite cuts its texture into quads and lays them out at a given content
 * size. The inset rectangle marks the stretchable centre in texels, counted from the corner of the
 * shown part. Quads are looked up by where their destination starts, because sources have y
 * running down and destinations have y running up.
 */
#include "engine/gfx/Scale9Sprite.h"

#include <gtest/gtest.h>

#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

class Scale9SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The texture cache is shared by the whole process, so textures from an earlier test are
        // dropped before new files are written.
        TextureCache::shared().removeAllTextures();
        gfxtest::writeSolidPng(dir.path + "panel.png", 30, 30, {255, 255, 255, 255});
        gfxtest::writeSolidPng(dir.path + "bar.png", 10, 60, {255, 255, 255, 255});
    }

    // The quad whose destination starts at (x, y), or a failure.
    static TexturedQuad quadAt(const Scale9Sprite& sprite, float x, float y) {
        for (const TexturedQuad& quad : sprite.getQuads())
            if (quad.destination.origin == Vec2(x, y)) return quad;
        // A miss records a failure but still returns an empty quad, so the calling test goes on to
        // its other checks.
        ADD_FAILURE() << "no quad at " << x << "," << y;
        return {};
    }

    TemporaryDirectory dir;
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileTheCentreStretches) {
    Scale9Sprite* panel = Scale9Sprite::create(dir.path + "panel.png", Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(30, 30));
    // With caps of 10 the centre gets 100 - 20 = 80 by 50 - 20 = 30, and the top row starts at y =
    // 50 - 10 = 40.
    panel->setContentSize(Size(100, 50));
    ASSERT_EQ(panel->getQuads().size(), 9u);
    // Texture rows run downward, node rows upward: the texture's top-left lands at the node's top.
    TexturedQuad topLeft = quadAt(*panel, 0, 40);
    EXPECT_EQ(topLeft.destination.size, Size(10, 10));
    EXPECT_EQ(topLeft.source, Rect(0, 0, 10, 10));
    TexturedQuad centre = quadAt(*panel, 10, 10);
    EXPECT_EQ(centre.destination.size, Size(80, 30));
    EXPECT_EQ(centre.source, Rect(10, 10, 10, 10));
    TexturedQuad bottomRight = quadAt(*panel, 90, 0);
    EXPECT_EQ(bottomRight.destination.size, Size(10, 10));
    EXPECT_EQ(bottomRight.source, Rect(20, 20, 10, 10));
}

TEST_F(Scale9SpriteTest, InsetsWithoutAreaMeanTheMiddleThird) {
    Scale9Sprite* panel = Scale9Sprite::create(dir.path + "panel.png");
    panel->setContentSize(Size(60, 60));
    // A third of 30 is 10, so the caps are 10 on each side and the centre spans 60 - 20 = 40.
    EXPECT_EQ(quadAt(*panel, 10, 10).source, Rect(10, 10, 10, 10));
    EXPECT_EQ(quadAt(*panel, 10, 10).destination.size, Size(40, 40));
}

TEST_F(Scale9SpriteTest, SmallerThanItsCapsShrinksTheCapsInProportion) {
    Scale9Sprite* panel = Scale9Sprite::create(dir.path + "panel.png", Rect(10, 10, 10, 10));
    // The side caps need 10 + 10 = 20 but only 10 is there, so each shrinks to 5 and still shows
    // its full 10 texels. The height of 40 fits its caps, so two columns by three rows make 6
    // quads.
    panel->setContentSize(Size(10, 40));
    ASSERT_EQ(panel->getQuads().size(), 6u) << "no centre column left";
    EXPECT_EQ(quadAt(*panel, 0, 30).destination.size, Size(5, 10));
    EXPECT_EQ(quadAt(*panel, 5, 30).source, Rect(20, 0, 10, 10));
}

TEST_F(Scale9SpriteTest, CapsOnOneAxisOnlyStretchTheWholeWidth) {
    // A vertical bar: no side caps, 20-texel caps at top and bottom.
    Scale9Sprite* bar = Scale9Sprite::create(dir.path + "bar.png", Rect(0, 20, 10, 20));
    // Only one column remains. The caps take 20 at each end, the middle gets 600 - 40 = 560, and
    // the top cap starts at 580.
    bar->setContentSize(Size(50, 600));
    ASSERT_EQ(bar->getQuads().size(), 3u);
    EXPECT_EQ(quadAt(*bar, 0, 20).destination.size, Size(50, 560));
    EXPECT_EQ(quadAt(*bar, 0, 20).source, Rect(0, 20, 10, 20));
    EXPECT_EQ(quadAt(*bar, 0, 580).source, Rect(0, 0, 10, 20));
}

TEST_F(Scale9SpriteTest, PartOfAnImageOrAFrameIsSlicedWithinItsRectangle) {
    Texture2D* sheet = TextureCache::shared().addImage(dir.path + "panel.png");
    SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(sheet, Rect(15, 15, 15, 15), "corner.png"),
                                              "corner.png");
    // Both ways must slice alike. The insets count from the part's corner, so the top-left cap is
    // read from texel (15, 15) and lands at y = 15 - 5 = 10.
    for (Scale9Sprite* sprite :
         {Scale9Sprite::create(dir.path + "panel.png", Rect(15, 15, 15, 15), Rect(5, 5, 5, 5)),
          Scale9Sprite::createWithSpriteFrameName("corner.png", Rect(5, 5, 5, 5))}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(15, 15));
        EXPECT_EQ(quadAt(*sprite, 0, 10).source, Rect(15, 15, 5, 5));
    }
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("absent.png"), nullptr);
}

}  // namespace
}  // namespace engine
