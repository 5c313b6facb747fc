/*
 * Tests a layer that can draw its children into a capture texture and show that through a shader
 * program. The first fixture checks how the layer is built: its program, its capture and the
 * display sprite that shares the capture's texture. The second draws small scenes with the shader
 * on and off and compares pixels, so it covers placement, clearing and transparency as well as
 * colour. Both compile the game's programs before creating a layer, because the layer takes its
 * program from the shared cache by name.
 */
#include "effects/ShaderLayer.h"

#include <gtest/gtest.h>

#include "effects/ShaderPrograms.h"
#include "engine/core/Layer.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/io/FileUtils.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/PixelFixture.h"

namespace {

using engine::Color4B;
using testing_support::colorNear;
using testing_support::solid;

class ShaderLayerTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        // The roots come first, since compiling reads the shader sources through them.
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        ASSERT_TRUE(compileGameShaderPrograms());
    }
};

TEST_F(ShaderLayerTest, WithoutANameItDrawsThroughGrayscaleWithAFlippedVisibleSizedCapture) {
    // A null name falls back to "grayscale".
    ShaderLayer* layer = ShaderLayer::create(nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isShaderEnabled());
    EXPECT_EQ(layer->getProgram(), engine::ShaderCache::shared().getProgram("grayscale"));
    ASSERT_NE(layer->getProgram(), nullptr);

    engine::RenderTexture* capture = layer->getCaptureTexture();
    engine::Sprite* display = layer->getDisplaySprite();
    ASSERT_TRUE(capture && display);
    EXPECT_EQ(capture->getParent(), layer);
    EXPECT_EQ(display->getParent(), layer);
    EXPECT_EQ(capture->getTexture()->getPixelsWide(), 1638);
    EXPECT_EQ(capture->getTexture()->getPixelsHigh(), 1024);
    EXPECT_EQ(display->getTexture(), capture->getTexture());
    EXPECT_EQ(display->getTextureRect(), engine::Rect(0, 0, 1638, 1024));
    EXPECT_EQ(display->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(display->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_TRUE(display->isFlipY());
    EXPECT_FALSE(display->isFlipX());
    EXPECT_EQ(display->getShaderProgramName(), "grayscale");

    layer->setShader(true);
    EXPECT_TRUE(layer->isShaderEnabled());
    ShaderLayer* tinted = ShaderLayer::create("gradient");
    EXPECT_EQ(tinted->getProgram(), engine::ShaderCache::shared().getProgram("gradient"));
    EXPECT_EQ(tinted->getDisplaySprite()->getShaderProgramName(), "gradient");
}

class ShaderLayerPixels : public testing_support::PixelFixture {
protected:
    void SetUp() override {
        PixelFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // set-up here would go on in a skipped test.
        if (IsSkipped()) return;
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        ASSERT_TRUE(compileGameShaderPrograms());
        // Beneath the layer, in its own colours: where the layer has nothing, this shows.
        scene()->addChild(engine::LayerColor::create({0, 160, 0, 255}, 160, 20));
        layer_ = ShaderLayer::create("grayscale");
        scene()->addChild(layer_);
        layer_->addChild(engine::LayerColor::create({0, 0, 255, 255}, 60, 100));
        // Centred at (100, 50), the sprite covers x 90 to 110 and y 40 to 60, clear of the 60-wide
        // blue strip.
        sprite_ = engine::Sprite::createWithTexture(solid(20, 20, {255, 128, 0, 255}));
        sprite_->setPosition(100, 50);
        layer_->addChild(sprite_);
    }

    ShaderLayer* layer_ = nullptr;
    engine::Sprite* sprite_ = nullptr;
};

TEST_F(ShaderLayerPixels, GreysItsContentWhileOnAndGivesBackTheExactColoursWhenOff) {
    engine::RefPtr<engine::Texture2D> before = shoot();
    EXPECT_TRUE(colorNear(at(*before, 100, 50), {255, 128, 0, 255}));

    layer_->setShader(true);
    engine::RefPtr<engine::Texture2D> grey = shoot();
    // 0.3 red + 0.59 green + 0.11 blue, in the content's own place.
    EXPECT_TRUE(colorNear(at(*grey, 100, 50), {152, 152, 152, 255}, 3));
    // The blue strip: 0.11 x 255 = 28.05.
    EXPECT_TRUE(colorNear(at(*grey, 30, 50), {28, 28, 28, 255}, 3));
    // This point is right of the blue, outside the sprite and above the 20-high green strip, so
    // the scene's own black shows.
    EXPECT_TRUE(colorNear(at(*grey, 140, 90), {0, 0, 0, 255})) << "nothing drawn there";
    // The empty part of the capture must stay transparent, or it would cover the green strip.
    EXPECT_TRUE(colorNear(at(*grey, 140, 5), {0, 160, 0, 255})) << "what is beneath stays in colour";

    // Live under the effect: content that moves is captured where it is now.
    sprite_->setPosition(130, 20);
    engine::RefPtr<engine::Texture2D> moved = shoot();
    EXPECT_TRUE(colorNear(at(*moved, 130, 20), {152, 152, 152, 255}, 3));
    // The sprite's old place is empty again, so the earlier capture must be cleared before the
    // content is drawn anew.
    EXPECT_TRUE(colorNear(at(*moved, 100, 50), {0, 0, 0, 255}));

    // The sprite goes back to its first place because the whole pictures are compared below, byte
    // for byte and with no tolerance.
    sprite_->setPosition(100, 50);
    layer_->setShader(false);
    engine::RefPtr<engine::Texture2D> after = shoot();
    EXPECT_EQ(after->getPixels(), before->getPixels()) << "no trace of the greyed frame";
}

TEST_F(ShaderLayerPixels, ALayerAwayFromTheOriginShowsItsContentOnce) {
    layer_->setPosition(10, 5);
    engine::RefPtr<engine::Texture2D> plain = shoot();
    layer_->setShader(true);
    engine::RefPtr<engine::Texture2D> grey = shoot();
    EXPECT_TRUE(colorNear(at(*plain, 110, 55), {255, 128, 0, 255}));
    EXPECT_TRUE(colorNear(at(*grey, 110, 55), {152, 152, 152, 255}, 3));
    // The sprite's centre is now (110, 55), so it ends at x 120 and y 65. Were the layer's offset
    // applied twice, the centre would be (120, 60) and the sprite would cover this point.
    EXPECT_TRUE(colorNear(at(*grey, 121, 66), {0, 0, 0, 255}));
}

}  // namespace
