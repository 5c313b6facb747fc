/*
 * Checks what the renderer really puts on the screen: tests build a small scene, shoot() draws it
 * into a texture, and single pixels are compared with colours worked out by hand. Pixels read with
 * at() count y up from the bottom, like node positions, while painted images and PNGs count rows
 * down from the top. Further tests cover batching into draw calls, the fallback for a program that
 * does not link, and the size and orientation of saved screenshots.
 */
#include "engine/gfx/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/Layer.h"
#include "engine/gfx/LabelAtlas.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Scale9Sprite.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/io/FileUtils.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelFixture.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

using testing_support::colorNear;
using testing_support::painted;
using testing_support::solid;

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

class GlRendererTest : public testing_support::PixelFixture {
protected:
    // With no parent given, the sprite joins the running scene. The returned pointer is good for
    // as long as the parent keeps the sprite.
    Sprite* addSprite(Texture2D* texture, Vec2 position, Node* parent = nullptr) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(position);
        (parent ? parent : scene())->addChild(sprite);
        return sprite;
    }
};

// Four quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
Color4B quadrants(int x, int y) {
    // Rows count down from the top of the image; 10 is the middle of the 20 x 20 sheets painted
    // with this.
    if (y < 10) return x < 10 ? kRed : kGreen;
    return x < 10 ? kBlue : kWhite;
}

TEST_F(GlRendererTest, SpriteLandsWherePositionAnchorScaleAndRotationSay) {
    // For anchor (1, 1) at scale 2, the 20 x 20 result has its top-right corner at (50, 40), so it
    // starts at (30, 20). Turned by 90 degrees about its bottom-left corner, the sprite keeps x
    // from 50 to 60 but drops to y from 30 to 40.
    const struct {
        Vec2 anchor;
        float scale;
        float rotation;
        Rect covers;  // design units the 10 x 10 sprite at (50, 40) covers
    } cases[] = {
        {{0, 0}, 1, 0, Rect(50, 40, 10, 10)},
        {{0.5f, 0.5f}, 1, 0, Rect(45, 35, 10, 10)},
        {{1, 1}, 2, 0, Rect(30, 20, 20, 20)},
        {{0, 0}, 1, 90, Rect(50, 30, 10, 10)},  // clockwise about the anchor: it swings below
    };
    // One sprite serves all the cases; each sets anchor, scale and rotation anew, so nothing
    // carries over.
    Sprite* sprite = addSprite(solid(10, 10, kRed), {50, 40});
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y << " scale "
                                          << c.scale << " rotation " << c.rotation);
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        RefPtr<Texture2D> picture = shoot();
        const int x0 = static_cast<int>(c.covers.minX()), y0 = static_cast<int>(c.covers.minY());
        // The far edge is exclusive: a sprite covering 50 to 60 has 59 as its last pixel.
        const int x1 = static_cast<int>(c.covers.maxX()) - 1, y1 = static_cast<int>(c.covers.maxY()) - 1;
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
            EXPECT_TRUE(colorNear(at(*picture, x, y), kRed)) << "inside at " << x << "," << y;
        // One pixel beyond the left, right, bottom and top edges in turn, so being off by a single
        // pixel in any direction fails.
        for (auto [x, y] : {std::pair{x0 - 1, y0}, {x1 + 1, y1}, {x0, y0 - 1}, {x1, y1 + 1}})
            EXPECT_TRUE(colorNear(at(*picture, x, y), kBlack)) << "outside at " << x << "," << y;
    }
}

TEST_F(GlRendererTest, DisplayedRectangleAndFlipsPickTheTexels) {
    Texture2D* sheet = painted(20, 20, quadrants);
    // The rectangle is in image coordinates with y going down, so (10, 0) starts the top-right
    // quadrant.
    Sprite* sprite = Sprite::createWithTexture(sheet, Rect(10, 0, 10, 10));  // the green quadrant
    sprite->setAnchorPoint({0, 0});
    scene()->addChild(sprite);
    EXPECT_TRUE(colorNear(at(*shoot(), 5, 5), kGreen));

    // The whole sheet, mirrored: what was top-left ends up at the far corner the flips point to.
    sprite->setTextureRect(Rect(0, 0, 20, 20));
    const struct {
        bool flipX, flipY;
        Color4B topLeft;
    } cases[] = {{false, false, kRed}, {true, false, kGreen}, {false, true, kBlue}, {true, true, kWhite}};
    for (const auto& c : cases) {
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        EXPECT_TRUE(colorNear(at(*shoot(), 5, 15), c.topLeft)) << "flips " << c.flipX << c.flipY;
    }
}

TEST_F(GlRendererTest, TintAndOpacityMultiplyAndBlendOverWhatIsBeneath) {
    scene()->addChild(LayerColor::create(kBlue));
    Sprite* sprite = addSprite(solid(20, 20, kWhite), {80, 50});
    sprite->setColor({255, 128, 0});
    sprite->setOpacity(128);
    // Half of (255, 128, 0) over blue.
    EXPECT_TRUE(colorNear(at(*shoot(), 80, 50), {128, 64, 127, 255}));

    // A parent that passes its opacity on halves it again; texels' own alpha counts too.
    Node* parent = Node::create();
    // Off this switch, the parent's opacity would not reach the sprite and the expected colour
    // below would be twice as strong.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    scene()->addChild(parent);
    Sprite* faint = addSprite(solid(20, 20, {255, 255, 255, 128}), {20, 50}, parent);
    faint->setColor({255, 0, 0});
    // 128/255 from the parent times 128/255 from the texel is about a quarter: red 255 / 4 = 64,
    // and three quarters of the blue, 191. The wider tolerance allows for rounding in both steps.
    EXPECT_TRUE(colorNear(at(*shoot(), 20, 50), {64, 0, 191, 255}, 3));
}

TEST_F(GlRendererTest, ColourLayersLabelsAndNineSlicesDraw) {
    // The layer covers 40 x 30 from the origin, so the sample at x = 20 is inside it and the one
    // at x = 45 is just past its edge.
    scene()->addChild(LayerColor::create({0, 0, 255, 255}, 40, 30));

    // Cells of a 3 x 1 sheet: red '0', green '1', blue '2'.
    Texture2D* sheet = painted(30, 10, [](int x, int) { return x < 10 ? kRed : x < 20 ? kGreen : kBlue; });
    // A character's cell is its distance from '0': '2' shows the third cell, blue, at x from 100
    // to 110, and '1' the second, green, from 110 to 120.
    LabelAtlas* digits = createAutoreleased<LabelAtlas>("21", sheet, 10, 10, '0');
    digits->setAnchorPoint({0, 0});
    digits->setPosition(100, 80);
    scene()->addChild(digits);

    // A 30 x 30 panel with a red frame around a white centre, stretched to 60 x 40.
    Texture2D* panelImage =
        painted(30, 30, [](int x, int y) { return x >= 10 && x < 20 && y >= 10 && y < 20 ? kWhite : kRed; });
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::create(panelImage, Rect(0, 0, 30, 30)), Rect(10, 10, 10, 10));
    // The caps keep their 10 units, so the white centre grows to 40 x 20, from (100, 20) to (140,
    // 40). That puts (110, 30) and (130, 30) in the centre, and (120, 18) in the bottom edge.
    panel->setContentSize({60, 40});
    panel->setAnchorPoint({0, 0});
    panel->setPosition(90, 10);
    scene()->addChild(panel);

    gfxtest::requireFont(gfxtest::kLatinFont);
    LabelTTF* label = LabelTTF::create("Hello", gfxtest::kLatinFont, 20);
    label->setColor({0, 255, 0});
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 60);
    scene()->addChild(label);

    RefPtr<Texture2D> picture = shoot();
    EXPECT_TRUE(colorNear(at(*picture, 20, 15), kBlue)) << "colour layer";
    EXPECT_TRUE(colorNear(at(*picture, 45, 15), kBlack)) << "colour layer's edge";
    EXPECT_TRUE(colorNear(at(*picture, 105, 85), kBlue)) << "digit '2'";
    EXPECT_TRUE(colorNear(at(*picture, 115, 85), kGreen)) << "digit '1'";
    EXPECT_TRUE(colorNear(at(*picture, 98, 48), kRed)) << "panel corner keeps its cap";
    EXPECT_TRUE(colorNear(at(*picture, 110, 30), kWhite)) << "panel centre stretches";
    EXPECT_TRUE(colorNear(at(*picture, 130, 30), kWhite)) << "panel centre stretches";
    EXPECT_TRUE(colorNear(at(*picture, 120, 18), kRed)) << "panel bottom edge";

    const Size text = label->getContentSize();
    int green = 0, stray = 0;
    // The scan stops at x = 80, short of the green digit '1' at 110, so any green it meets comes
    // from the text.
    for (int y = 50; y < 100; ++y) {
        for (int x = 0; x < 80; ++x) {
            const Color4B c = at(*picture, x, y);
            const bool inside = x >= 10 && x < 10 + text.width && y >= 60 && y < 60 + text.height;
            // Faint pixels at the edges of the glyphs, below half green, are left out of both
            // counts.
            if (c.g > 128 && c.r < 10 && c.b < 10) (inside ? green : stray) += 1;
        }
    }
    EXPECT_GT(green, 30) << "the text shows in its colour";
    EXPECT_EQ(stray, 0) << "nothing outside the label's box";
}

TEST_F(GlRendererTest, RenderTextureRoundTripKeepsPictureOrientationAndAlpha) {
    // Half-transparent red over blue, drawn directly on the left ...
    auto drawInto = [this](Node* parent, Vec2 at) {
        addSprite(solid(20, 20, kBlue), at, parent);
        // The red strip is half as high as the blue square and centred 5 lower, so it covers
        // exactly the lower half.
        addSprite(solid(20, 10, {255, 0, 0, 128}), at + Vec2(0, -5), parent);
    };
    drawInto(scene(), {30, 50});

    // ... and the same into a transparent render texture shown on the right.
    RenderTexture* target = RenderTexture::create(40, 40);
    Node* content = Node::create();
    drawInto(content, {20, 20});
    // No parent holds this node, so the test keeps its own reference until the node has been
    // drawn.
    content->retain();
    // Clearing to alpha 0 lets the scene show through wherever nothing is drawn into the target.
    target->beginWithClear(renderer(), {0, 0, 0, 0});
    content->visit(renderer(), AffineTransform::identity());
    target->end(renderer());
    content->release();

    Sprite* shown = Sprite::createWithTexture(target->getTexture());
    // The picture in the render texture is upside down compared with an image from a file, so the
    // flip sets it upright; without it, the red half would be on top.
    shown->setFlipY(true);
    shown->setPosition(110, 50);
    scene()->addChild(shown);

    RefPtr<Texture2D> picture = shoot();
    // 8 below the centre lies in the red half and 8 above in the blue one, while 0 is the border
    // between them, where a shift of one row would show.
    for (int dy : {-8, 8, 0}) {
        SCOPED_TRACE(dy);
        EXPECT_TRUE(colorNear(at(*picture, 110, 50 + dy), at(*picture, 30, 50 + dy), 2));
    }
    EXPECT_TRUE(colorNear(at(*picture, 110, 58), kBlue)) << "upper part: only blue";
    EXPECT_TRUE(colorNear(at(*picture, 110, 45), {128, 0, 127, 255})) << "the red half over blue";
    // 15 above the centre is outside the 20 x 20 square but inside the 40 x 40 target, so this
    // pixel tests the cleared area.
    EXPECT_TRUE(colorNear(at(*picture, 110, 65), kBlack)) << "the clear colour is transparent";
}

TEST_F(GlRendererTest, ConsecutiveQuadsOfOneTextureAndProgramAreOneDrawCall) {
    Texture2D* atlas = painted(20, 20, quadrants);
    for (int i = 0; i < 1000; ++i) {
        // i % 2 and i / 2 % 2 run through the four quadrants, so neighbouring sprites show
        // different texels. Differing rectangles and positions must not split the run.
        Sprite* sprite = Sprite::createWithTexture(atlas, Rect((i % 2) * 10, (i / 2 % 2) * 10, 10, 10));
        sprite->setPosition(static_cast<float>(i % kWidth), static_cast<float>(i / kWidth * 10));
        scene()->addChild(sprite);
    }
    shoot();
    EXPECT_EQ(renderer().getDrawCalls(), 1u);

    // Another texture or program in between splits the run.
    Sprite* other = addSprite(solid(4, 4, kRed), {5, 5});
    scene()->reorderChild(other, 0);
    // Added last, this sprite is drawn after the red one. The order is now atlas, red, atlas, and
    // the last sprite cannot join the first run without changing what covers what.
    addSprite(atlas, {10, 10});
    shoot();
    EXPECT_EQ(renderer().getDrawCalls(), 3u);
}

TEST_F(GlRendererTest, ProgramThatDoesNotCompileIsReportedAndSpritesFallBack) {
    // Only the vertex source is at fault, through the undeclared name `oops`, which the driver's
    // message is expected to repeat.
    ShaderProgram* broken = ShaderProgram::createWithSources("void main() { gl_Position = oops; }",
                                                             "void main() { gl_FragColor = vec4(1.0); }");
    ASSERT_NE(broken, nullptr);
    {
        // The scope ends this capture before anything is drawn, so the second capture sees only
        // what drawing logs.
        LogCapture log;
        EXPECT_FALSE(broken->link());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("vertex stage does not compile"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("oops"), std::string::npos) << "the driver's message: " << log.lines[0];
    }

    // The program goes into the cache although it failed to link, so the renderer meets it under
    // its name when the sprite is drawn.
    ShaderCache::shared().addProgram(broken, "broken");
    Sprite* sprite = addSprite(solid(10, 10, kGreen), {50, 50});
    sprite->setShaderProgramName("broken");
    LogCapture quiet;
    // The broken program's fragment stage gives white, so green shows that another program drew
    // the sprite.
    EXPECT_TRUE(colorNear(at(*shoot(), 50, 50), kGreen));
    EXPECT_TRUE(quiet.lines.empty()) << "reported once, when it was linked";
}

TEST_F(GlRendererTest, ScreenshotIsAPngOfTheDesignSize) {
    // Centred at (5, 95), the sprite fills the top-left 10 x 10 of the screen, so a file saved
    // upside down would have red at the bottom.
    addSprite(solid(10, 10, kRed), {5, 95});
    TemporaryDirectory dir;
    std::string error;
    ASSERT_TRUE(renderer().saveScreenshot(scene(), dir.path + "shot.png", error)) << error;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(FileUtils::shared().readFile(dir.path + "shot.png", bytes));
    RefPtr<Texture2D> png = Texture2D::createWithImageData(bytes.data(), bytes.size());
    ASSERT_NE(png.get(), nullptr);
    EXPECT_EQ(png->getPixelsWide(), kWidth);
    EXPECT_EQ(png->getPixelsHigh(), kHeight);
    EXPECT_TRUE(colorNear(png->pixelAt(2, 2), kRed)) << "the PNG's first row is the top of the screen";
    EXPECT_TRUE(colorNear(png->pixelAt(2, kHeight - 3), kBlack));

    // The folder "missing" does not exist, so the call must return false and put the system's
    // reason in the error text.
    EXPECT_FALSE(renderer().saveScreenshot(scene(), dir.path + "missing/shot.png", error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(GlRendererTest, FrameScreenshotIsAPngOfTheFrameSizeInPixels) {
    // Half as many design units as pixels: a window twice as dense as the design.
    director().setDesignResolutionSize(kWidth / 2, kHeight / 2, ResolutionPolicy::FixedHeight);
    addSprite(solid(10, 10, kRed), {5, 45});
    TemporaryDirectory dir;
    std::string error;
    ASSERT_TRUE(renderer().saveFrameScreenshot(scene(), dir.path + "frame.png", error)) << error;
    ASSERT_TRUE(renderer().saveScreenshot(scene(), dir.path + "design.png", error)) << error;
    for (const auto& [file, width, height] :
         {std::tuple{"frame.png", kWidth, kHeight}, std::tuple{"design.png", kWidth / 2, kHeight / 2}}) {
        SCOPED_TRACE(file);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(FileUtils::shared().readFile(dir.path + file, bytes));
        RefPtr<Texture2D> png = Texture2D::createWithImageData(bytes.data(), bytes.size());
        ASSERT_NE(png.get(), nullptr);
        EXPECT_EQ(png->getPixelsWide(), width);
        EXPECT_EQ(png->getPixelsHigh(), height);
        // The sprite covers design units 0..10 from the top-left: pixels 0..20 of the frame.
        EXPECT_TRUE(colorNear(png->pixelAt(width / 8 - 2, 2), kRed));
        // An eighth of the width is the sprite's right edge in either file: 160 / 8 = 20 pixels in
        // the frame, 80 / 8 = 10 in the design-size picture. The samples lie 2 pixels to each side
        // of it.
        EXPECT_TRUE(colorNear(png->pixelAt(width / 8 + 2, 2), kBlack));
    }
}

}  // namespace
}  // namespace engine
