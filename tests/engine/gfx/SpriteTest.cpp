/*
 * Checks sprites made from an image file, from part of one, from a texture or from nothing, and
 * the batch node that holds one texture. Sprites from the same path share a texture through the
 * shared cache. The displayed rectangle decides the content size, so a new rectangle, or a first
 * texture, changes the size too.
 */
#include "engine/gfx/Sprite.h"

#include <gtest/gtest.h>

#include "engine/gfx/SpriteBatchNode.h"
#include "engine/gfx/TextureCache.h"
#include "tests/engine/FieldRecorder.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextureCache::shared().removeAllTextures();
        // The sides differ, so a mix-up of width and height would show.
        gfxtest::writeSolidPng(path, 40, 30, {10, 20, 30, 255});
    }

    TemporaryDirectory dir;
    // Built from dir, which must stay declared above it, because members are initialised in the
    // order of their declaration.
    const std::string path = dir.path + "box.png";
};

TEST_F(SpriteTest, ImageSpriteShowsTheWholeImageOrTheGivenPart) {
    Sprite* whole = Sprite::create(path);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getTextureRect(), Rect(0, 0, 40, 30));
    EXPECT_EQ(whole->getContentSize(), Size(40, 30));
    EXPECT_EQ(whole->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Sprite* part = Sprite::create(path, Rect(5, 6, 10, 12));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getTexture(), whole->getTexture());
    EXPECT_EQ(part->getContentSize(), Size(10, 12));

    Sprite* fromTexture = Sprite::createWithTexture(whole->getTexture(), Rect(1, 2, 3, 4));
    EXPECT_EQ(fromTexture->getTextureRect(), Rect(1, 2, 3, 4));
}

TEST_F(SpriteTest, MissingImageGivesNoSprite) {
    LogCapture log;
    EXPECT_EQ(Sprite::create(dir.path + "absent.png"), nullptr);
    // The count is taken before the null texture is tried, so it covers the missing file alone.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, EmptySpriteTakesATextureLater) {
    Sprite* sprite = Sprite::create();
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    // A sprite without a texture takes the whole image as its rectangle, so its size goes from 0 x
    // 0 to 40 x 30.
    sprite->setTexture(TextureCache::shared().addImage(path));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
}

TEST_F(SpriteTest, DisplayedRectangleFlipsAndProgramAreReadBack) {
    Sprite* sprite = Sprite::create(path);
    sprite->setTextureRect(Rect(0, 15, 40, 15));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 15, 40, 15));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 15));
    EXPECT_FALSE(sprite->isFlipX() || sprite->isFlipY());
    sprite->setFlipY(true);
    EXPECT_TRUE(sprite->isFlipY());
    EXPECT_FALSE(sprite->isFlipX());
    EXPECT_EQ(sprite->getShaderProgramName(), "");
    // The sprite keeps the name itself; nothing in this test adds a program called "grayscale".
    sprite->setShaderProgramName("grayscale");
    EXPECT_EQ(sprite->getShaderProgramName(), "grayscale");
}

TEST_F(SpriteTest, DescribeReportsFrameAndRectangle) {
    Sprite* sprite = Sprite::create(path, Rect(5, 6, 10, 12));
    enginetest::FieldRecorder out;
    sprite->describe(out);
    // A sprite that was not made from a named frame reports its texture's path instead.
    EXPECT_EQ(out.fields["frame"], path);
    EXPECT_EQ(out.fields["rect"], "5,6,10,12");
    // A texture made from memory has no path. The recorder still holds the first sprite's path, so
    // the empty result shows that the field is written again rather than left out.
    Sprite* fromMemory = Sprite::createWithTexture(Texture2D::createWithPixels(1, 1, {0, 0, 0, 0}));
    fromMemory->describe(out);
    EXPECT_EQ(out.fields["frame"], "");
}

TEST_F(SpriteTest, BatchNodeHoldsItsTextureAndCapacity) {
    SpriteBatchNode* batch = SpriteBatchNode::create(path, 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), TextureCache::shared().textureForKey(path));
    // The capacity is separate from the number of children, which starts at 0.
    EXPECT_EQ(batch->getCapacity(), 29u);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(SpriteBatchNode::create(dir.path + "absent.png"), nullptr);
}

}  // namespace
}  // namespace engine
