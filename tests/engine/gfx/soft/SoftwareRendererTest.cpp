// The software renderer's own logic, where it differs from the GL renderer's: what it presents to
// its surface and when, render textures drawn and then sampled, programs' pixel shaders, and the
// texture copies it keeps.
#include "engine/gfx/soft/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/soft/MemorySurface.h"
#include "engine/gfx/soft/SoftwareTextures.h"
#include "engine/gfx/soft/SoftwareView.h"
#include "engine/io/FileUtils.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/PixelFixture.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

// Runs a SoftwareRenderer on a surface held in memory and checks what reaches that surface, what
// the frame statistics count and which pixels come out. The fixture builds a scene and draws its
// first frame; a test then changes the scene, draws again with drawFrame or capture, and compares.
// A capture draws the whole picture, so it serves as the reference for frames put together from
// changed parts. The last two tests need no renderer: they use SoftwareTextures stores directly
// and follow a texture's copy from its making until the texture is freed.
constexpr int kWidth = 160;
constexpr int kHeight = 100;

using testing_support::colorNear;
using testing_support::solid;

// The pixel at design point (x, y) of a capture, origin bottom-left.
Color4B at(const Texture2D& picture, int x, int y) {
    // pixelAt counts rows from the top, so y = 25 in a capture 100 pixels high is read from row
    // 74.
    return picture.pixelAt(x, picture.getPixelsHigh() - 1 - y);
}

// A coloured layer with overlapping, partly see-through sprites, drawn on a memory surface of
// 160 x 100 pixels, one per design unit.
class SoftwareRendererTest : public ::testing::Test {
protected:
    // Ownership passes down a chain: the renderer takes the surface and the view takes the
    // renderer. The plain pointers are saved before each move and stay usable as long as view_
    // lives. The first frame is drawn here, so a test starts with one present already counted.
    void SetUp() override {
        auto surface = std::make_unique<MemorySurface>(kWidth, kHeight);
        surface_ = surface.get();
        auto renderer = std::make_unique<SoftwareRenderer>(std::move(surface));
        renderer_ = renderer.get();
        view_ = std::make_unique<SoftwareView>(std::move(renderer));
        View::setCurrent(view_.get());
        Director& director = Director::shared();
        director.setView(view_.get());
        director.setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FixedHeight);
        scene_ = Scene::create();
        scene_->addChild(LayerColor::create({20, 40, 60, 255}), -10);
        for (int i = 0; i < 3; ++i) {
            // Each sprite gets a texture of its own, so no two of them can share a draw call. They
            // are centred at (30,30), (60,40) and (90,50) with alpha 120, 180 and 240.
            Sprite* sprite =
                Sprite::createWithTexture(solid(30, 20, {uint8_t(80 * i), 200, 255, uint8_t(120 + 60 * i)}));
            sprite->setPosition(30.0f + 30 * i, 30.0f + 10 * i);
            scene_->addChild(sprite);
            sprites_.push_back(sprite);
        }
        director.runWithScene(scene_.get());
        renderer_->drawFrame(scene_.get());
    }

    // Director and View were given plain pointers to the view, so both let go of it before view_
    // is destroyed. That also ends the renderer and the surface.
    void TearDown() override {
        Director& director = Director::shared();
        director.reset();
        director.setView(nullptr);
        View::setCurrent(nullptr);
        view_.reset();
    }

    // What the surface shows, rows from the top as a capture has them.
    std::vector<uint8_t> shown() const {
        const PixelImage& image = surface_->shown();
        std::vector<uint8_t> topDown;
        // Row 0 of the surface's image is the bottom one, so the rows are copied last to first to
        // line up with a capture's pixels.
        for (int y = image.height - 1; y >= 0; --y)
            topDown.insert(topDown.end(), image.row(y), image.row(y) + image.width * 4);
        return topDown;
    }
    std::vector<uint8_t> captured() {
        RefPtr<Texture2D> picture = renderer_->capture(scene_.get(), kWidth, kHeight);
        // A failed capture gives an empty vector, so a comparison with shown() fails instead of
        // following null.
        return picture ? picture->getPixels() : std::vector<uint8_t>();
    }
    // The right and top edges are exclusive: a part that spans the surface ends at kWidth and
    // kHeight.
    static bool whole(const std::vector<PixelClip>& parts) {
        return parts.size() == 1 && parts[0].left == 0 && parts[0].bottom == 0 && parts[0].right == kWidth &&
               parts[0].top == kHeight;
    }

    // surface_ and renderer_ point into what view_ owns.
    MemorySurface* surface_ = nullptr;
    SoftwareRenderer* renderer_ = nullptr;
    std::unique_ptr<SoftwareView> view_;
    RefPtr<Scene> scene_;
    // These point at children of scene_, which keeps them alive.
    std::vector<Sprite*> sprites_;
};

TEST_F(SoftwareRendererTest, PresentsOnlyTheChangedPartsAndNothingForAnUnchangedFrame) {
    ASSERT_EQ(surface_->presents(), 1u);
    EXPECT_TRUE(whole(surface_->lastParts())) << "the first frame shows all of the picture";
    EXPECT_EQ(renderer_->getFrameStats().redrawnShare, 1);

    renderer_->drawFrame(scene_.get());
    EXPECT_EQ(surface_->presents(), 1u) << "nothing changed, nothing presented";
    EXPECT_EQ(renderer_->getFrameStats().drawCalls, 0u);
    EXPECT_EQ(renderer_->getFrameStats().redrawnShare, 0);

    sprites_[0]->setPosition(40, 25);
    renderer_->drawFrame(scene_.get());
    ASSERT_EQ(surface_->presents(), 2u);
    ASSERT_EQ(surface_->lastParts().size(), 1u);
    // The old place spans x 15 to 45 and y 20 to 40, the new one x 25 to 55 and y 15 to 35.
    // Together that is 15 to 55 by 15 to 40, and the extra pixel makes it 14 to 56 by 14 to 41.
    const PixelClip part = surface_->lastParts()[0];
    // The sprite's old and new places (30 x 20 at 30,30 and 40,25), a pixel more on each side.
    EXPECT_EQ(part.left, 14);
    EXPECT_EQ(part.bottom, 14);
    EXPECT_EQ(part.right, 56);
    EXPECT_EQ(part.top, 41);
    // Read before captured() draws a frame of its own. The part is 42 x 27 = 1134 of 16000 pixels,
    // about 0.07.
    const float share = renderer_->getFrameStats().redrawnShare;
    EXPECT_GT(share, 0);
    EXPECT_LT(share, 0.1f);
    EXPECT_EQ(shown(), captured()) << "the parts shown make the same picture as a whole frame";
}

TEST_F(SoftwareRendererTest, ALostOrResizedScreenIsPresentedWhole) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"lost", [this] { renderer_->screenLost(); }},
        {"resized", [this] { surface_->resize(kWidth / 2, kHeight / 2); }},
    };
    for (const auto& [what, lose] : cases) {
        SCOPED_TRACE(what);
        // Both cases run on the same fixture, so the count is taken anew instead of assuming a
        // fixed number.
        const unsigned presents = surface_->presents();
        lose();
        // The scene hasn't changed, so the loss is the sole reason to present; the test above
        // shows that an unchanged frame otherwise presents nothing.
        renderer_->drawFrame(scene_.get());
        ASSERT_EQ(surface_->presents(), presents + 1) << "shown again though unchanged";
        const PixelImage& image = surface_->shown();
        ASSERT_EQ(surface_->lastParts().size(), 1u);
        const PixelClip part = surface_->lastParts()[0];
        // Compared with the image shown rather than with kWidth, because the second case halves
        // the surface.
        EXPECT_EQ(part.right - part.left, image.width);
        EXPECT_EQ(part.top - part.bottom, image.height);
        EXPECT_EQ(image.width, surface_->screenWidth());
    }
}

TEST_F(SoftwareRendererTest, WhatAnOpaqueCoverHidesIsNotDrawn) {
    // At order 10 the opaque layer lies above the background and the three sprites, so four quads
    // drop out of the count.
    scene_->addChild(LayerColor::create({0, 0, 0, 255}), 10);
    Sprite* above = Sprite::createWithTexture(solid(10, 10, {255, 0, 0, 255}));
    above->setPosition(80, 50);
    scene_->addChild(above, 11);
    renderer_->drawFrame(scene_.get());
    EXPECT_EQ(renderer_->getFrameStats().quads, 2u) << "the cover and the sprite above it";
    EXPECT_EQ(renderer_->getFrameStats().drawCalls, 2u);
}

TEST_F(SoftwareRendererTest, CountsARunOfQuadsOfOneTextureAndProgramAsOneDrawCall) {
    // Layer, then the three sprites of different textures; two more of the first sprite's texture.
    for (int i = 0; i < 2; ++i) {
        // The third sprite is the last one drawn before these two, so sharing its texture lets
        // them continue its run. A texture from earlier in the order would start a new run.
        Sprite* again = Sprite::createWithTexture(sprites_[2]->getTexture());
        again->setPosition(120, 20.0f + 30 * i);
        scene_->addChild(again);
    }
    // Captured because a capture draws the whole scene, so the counts take in every quad and not
    // just those of a changed part.
    const RefPtr<Texture2D> picture = renderer_->capture(scene_.get(), kWidth, kHeight);
    const FrameStats stats = renderer_->getFrameStats();
    // One layer, three sprites and two repeats make six quads. The runs are the layer, the first
    // sprite, the second, and the third with both repeats: four calls, and as many textures bound.
    EXPECT_EQ(stats.quads, 6u);
    EXPECT_EQ(stats.drawCalls, 4u);
    EXPECT_EQ(stats.texturesBound, 4u);
}

TEST_F(SoftwareRendererTest, ARenderTextureIsDrawnIntoThenSampledLeavingItsPixelsAlone) {
    RenderTexture* target = RenderTexture::create(20, 20);
    target->beginWithClear(*renderer_, {255, 255, 0, 255});
    Sprite* dot = Sprite::createWithTexture(solid(10, 10, {0, 0, 255, 255}));
    dot->setPosition(5, 5);  // the bottom-left quarter
    // Visited by hand between begin and end, so it is drawn into the target; with the identity
    // transform its position counts from the target's own corner.
    dot->visit(*renderer_, AffineTransform::identity());
    target->end(*renderer_);
    Sprite* shown = Sprite::createWithTexture(target->getTexture());
    shown->setFlipY(true);  // drawn rows run from the bottom, sampled ones from the top
    shown->setPosition(140, 80);
    scene_->addChild(shown, 20);

    const RefPtr<Texture2D> picture = renderer_->capture(scene_.get(), kWidth, kHeight);
    ASSERT_TRUE(picture);
    // The sprite covers x 130 to 150 and y 70 to 90. This point lies in its bottom-left quarter,
    // where the dot was drawn, and the next one in the opposite quarter, which shows the clear
    // colour.
    EXPECT_TRUE(colorNear(at(*picture, 135, 75), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(at(*picture, 145, 85), {255, 255, 0, 255}));
    EXPECT_TRUE(colorNear(target->getTexture()->pixelAt(0, 0), {0, 0, 0, 0}))
        << "the Texture2D keeps its own";
}

TEST_F(SoftwareRendererTest, APictureDrawnScaledAgainShowsItsNewPixelsOnceTheyChange) {
    RefPtr<Texture2D> file(solid(50, 50, {200, 0, 0, 255}));
    RenderTexture* target = RenderTexture::create(50, 50);
    target->beginWithClear(*renderer_, {0, 200, 0, 255});
    target->end(*renderer_);
    Sprite* pictures[2] = {Sprite::createWithTexture(file.get()),
                           Sprite::createWithTexture(target->getTexture())};
    for (int i = 0; i < 2; ++i) {
        pictures[i]->setScale(1.37f);  // resampled, not copied, and large enough to keep
        // At 68.5 pixels wide and 70 apart the two pictures don't touch, so the points read near
        // their centres each belong to one of them.
        pictures[i]->setPosition(40.3f + 70 * i, 60.6f);
        scene_->addChild(pictures[i], 20);
    }
    for (int i = 0; i < 3; ++i) captured();  // from the second on, drawn from kept texels
    RefPtr<Texture2D> picture = renderer_->capture(scene_.get(), kWidth, kHeight);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(colorNear(at(*picture, 40, 60), {200, 0, 0, 255}));
    EXPECT_TRUE(colorNear(at(*picture, 110, 60), {0, 200, 0, 255}));

    // Pixels change in two ways here: through the Texture2D itself, and by drawing into the render
    // texture, which leaves the Texture2D's own pixels alone. The sprites stay where they are, so
    // texels kept for the old pixels would still fit their places and must be dropped.
    file->fill({0, 0, 200, 255});
    target->beginWithClear(*renderer_, {200, 200, 0, 255});
    target->end(*renderer_);
    picture = renderer_->capture(scene_.get(), kWidth, kHeight);
    EXPECT_TRUE(colorNear(at(*picture, 40, 60), {0, 0, 200, 255})) << "new texels of a texture";
    EXPECT_TRUE(colorNear(at(*picture, 110, 60), {200, 200, 0, 255})) << "a render texture drawn into";
}

// A redraw's clear goes into its first quad when that one covers the part, and happens on its own
// otherwise: what the picture showed before never shows through.
TEST_F(SoftwareRendererTest, AClearLeftToTheFirstQuadLetsNothingOldThrough) {
    // Reads what was presented instead of a capture, since a capture draws everything and could
    // hide pixels left over by a partial redraw. Rows run from the bottom here, so y needs no
    // flip.
    const auto shownAt = [this](int x, int y) {
        const uint8_t* p = surface_->shown().row(y) + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // A scene without a background layer: wherever the picture doesn't cover, the clear itself is
    // visible.
    RefPtr<Scene> scene = Scene::create();
    Sprite* picture = Sprite::createWithTexture(solid(kWidth, kHeight, {200, 100, 50, 255}));
    picture->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    scene->addChild(picture);
    renderer_->drawFrame(scene.get());
    ASSERT_TRUE(colorNear(shownAt(10, 10), {200, 100, 50, 255}));

    picture->setOpacity(128);
    renderer_->drawFrame(scene.get());
    // 200 x 128 / 255 is about 100, and the other channels halve likewise. Had the clear been left
    // out, the opaque picture of the frame before would shine through and give brighter values.
    EXPECT_TRUE(colorNear(shownAt(10, 10), {100, 50, 25, 255})) << "see-through: over black";

    picture->setOpacity(255);
    // The picture now spans x 1 to 161, so column 0 is left without a quad over it and has to be
    // cleared on its own.
    picture->setPositionX(kWidth / 2.0f + 1);
    renderer_->drawFrame(scene.get());
    EXPECT_TRUE(colorNear(shownAt(0, 10), {0, 0, 0, 255})) << "the column it left";
    EXPECT_TRUE(colorNear(shownAt(10, 10), {200, 100, 50, 255}));
    RefPtr<Texture2D> whole = renderer_->capture(scene.get(), kWidth, kHeight);
    ASSERT_TRUE(whole);
    EXPECT_EQ(shown(), whole->getPixels());

    // A render texture opaque at first, then drawn into see-through.
    RenderTexture* target = RenderTexture::create(kWidth, kHeight);
    target->beginWithClear(*renderer_, {0, 200, 0, 255});
    target->end(*renderer_);
    picture->setTexture(target->getTexture());
    // Centred again, so the quad covers the whole surface and the first capture may leave the
    // clear to it.
    picture->setPositionX(kWidth / 2.0f);
    RefPtr<Texture2D> before = renderer_->capture(scene.get(), kWidth, kHeight);
    ASSERT_TRUE(before);
    ASSERT_TRUE(colorNear(at(*before, 10, 10), {0, 200, 0, 255}));
    // The texture object and the sprite stay the same while the pixels turn see-through. If the
    // renderer still took them for opaque, the clear would be skipped and the green could remain.
    target->beginWithClear(*renderer_, {0, 0, 0, 0});
    target->end(*renderer_);
    RefPtr<Texture2D> after = renderer_->capture(scene.get(), kWidth, kHeight);
    ASSERT_TRUE(after);
    EXPECT_TRUE(colorNear(at(*after, 10, 10), {0, 0, 0, 255})) << "cleared, then nothing over it";
}

// Ignores both the texel and the colour, so pure opaque red can't come from the standard stage.
void redPixel(const uint8_t[4], const uint8_t[4], uint8_t out[4]) {
    out[0] = 255;
    out[1] = out[2] = 0;
    out[3] = 255;
}

TEST_F(SoftwareRendererTest, AProgramDrawsWithItsPixelShaderOrTheStandardStage) {
    ShaderProgram* program = ShaderProgram::createWithSources("void main() {}", "void main() {}");
    ShaderCache::shared().addProgram(program, "red");
    sprites_[0]->setShaderProgramName("red");
    // Taken while the program has no pixel shader, so this shows the standard stage. The point
    // (25,25) lies inside the first sprite, which spans x 15 to 45 and y 20 to 40.
    RefPtr<Texture2D> picture = renderer_->capture(scene_.get(), kWidth, kHeight);
    const Color4B standard = at(*picture, 25, 25);
    program->setPixelShader(redPixel);
    picture = renderer_->capture(scene_.get(), kWidth, kHeight);
    EXPECT_TRUE(colorNear(at(*picture, 25, 25), {255, 0, 0, 255}));
    // Guards the check above: if the sprite had been red from the start, that check would prove
    // nothing.
    EXPECT_FALSE(colorNear(standard, {255, 0, 0, 255}));
}

TEST(SoftwareTextures, KeepOnePremultipliedCopyPerTextureAndFreeItWithTheTexture) {
    auto store = std::make_unique<SoftwareTextures>();
    RefPtr<Texture2D> file(solid(2, 1, {200, 100, 50, 128}));
    // The path marks this texture as a file's image, whose pixels the store may take away because
    // they can be decoded again. The other texture has no path, so its own pixels are the sole
    // source and must stay.
    file->setPath("/nowhere/image.png");
    RefPtr<Texture2D> made(solid(1, 1, {10, 20, 30, 255}));
    const unsigned fileName = store->nameFor(*file);
    const unsigned madeName = store->nameFor(*made);
    ASSERT_NE(fileName, 0u);
    ASSERT_NE(madeName, fileName);
    const PixelImage* image = store->imageOf(fileName);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    // Colour is multiplied by alpha: 200, 100 and 50 at alpha 128 become 100, 50 and 25.
    EXPECT_EQ(image->pixels, (std::vector<uint8_t>{100, 50, 25, 128, 100, 50, 25, 128}));
    EXPECT_TRUE(file->getPixels().empty()) << "a file's image lives only in the copy";
    EXPECT_FALSE(made->getPixels().empty());
    EXPECT_EQ(store->nameFor(*file), fileName) << "no new copy while the pixels stay";

    const unsigned long stamp = store->stampOf(madeName);
    made->fill({1, 2, 3, 255});
    // The name stays while the stamp moves on, so whoever holds the name reaches the new pixels
    // and can tell from the stamp that they changed.
    EXPECT_EQ(store->nameFor(*made), madeName);
    EXPECT_NE(store->stampOf(madeName), stamp) << "changed pixels make a new copy";
    EXPECT_EQ(store->imageOf(madeName)->pixels, (std::vector<uint8_t>{1, 2, 3, 255}));

    // A second store beside it (a second renderer) keeps copies of its own.
    auto other = std::make_unique<SoftwareTextures>();
    // The name is looked up in the store that gave it; names of different stores aren't compared.
    const unsigned otherName = other->nameFor(*made);
    ASSERT_NE(other->imageOf(otherName), nullptr);
    EXPECT_EQ(other->imageOf(otherName)->pixels, store->imageOf(madeName)->pixels);

    // Its resamples go with it.
    const std::vector<uint64_t> sampling(4, 0);
    // One find is enough, as bytes() already counts what it notes.
    store->resamples().find(*image, sampling, sampling);
    ASSERT_GT(store->resamples().bytes(), 0u);
    file.reset();
    // The pool may still hold a reference after the reset, so the texture is certain to be gone
    // only after the drain. From here on image must not be followed, for its copy was freed too.
    ReleasePool::shared().drain();
    EXPECT_EQ(store->imageOf(fileName), nullptr) << "freed with its texture";
    EXPECT_EQ(store->resamples().bytes(), 0u);
    made.reset();
    ReleasePool::shared().drain();
    // This texture had a copy in both stores, so its end has to reach each of them.
    EXPECT_EQ(other->imageOf(otherName), nullptr) << "every store is told";
    EXPECT_EQ(store->imageOf(madeName), nullptr);
}

TEST(SoftwareTextures, ALaterStoreDecodesAFilesImageAgain) {
    // Declared first so that the folder outlives both stores: the second one reads the file again.
    TemporaryDirectory folder;
    const std::string path = folder.path + "dot.png";
    gfxtest::writeSolidPng(path, 2, 1, {0, 0, 255, 255});
    std::vector<unsigned char> file;
    ASSERT_TRUE(FileUtils::shared().readFile(path, file));
    RefPtr<Texture2D> texture(Texture2D::createWithImageData(file.data(), file.size()));
    ASSERT_TRUE(texture);
    // The texture was decoded from bytes in memory and learns here which file they came from.
    // Without the path a later store would have nowhere to get the pixels.
    texture->setPath(path);
    {
        // The inner scope ends the first store together with its copy. After that neither the
        // texture nor a store holds the pixels, so the second store must decode the file.
        SoftwareTextures first;
        ASSERT_NE(first.nameFor(*texture), 0u);
    }
    EXPECT_TRUE(texture->getPixels().empty()) << "the first store took them";
    SoftwareTextures second;
    const unsigned name = second.nameFor(*texture);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(second.imageOf(name)->pixels, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 255, 255}));
}

}  // namespace
}  // namespace engine
