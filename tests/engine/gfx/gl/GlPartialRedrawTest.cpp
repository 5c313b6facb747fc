// Frames drawn only where they changed look exactly like frames drawn whole.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/platform/egl/OffscreenSurface.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/PixelFixture.h"
#include "tests/support/TemporaryDirectory.h"

#include <stb_image_write.h>

namespace engine {
namespace {

// The view's frame and the design resolution are both set to this size, so node positions in the
// tests read as screen pixels, with y growing upwards.
constexpr int kWidth = 160;
constexpr int kHeight = 100;

// Owns the renderer and hands it out under two types: as a Renderer for the engine, and through
// gl() as a GlRenderer, so the tests can reach screenLost, getFrameStats and getTextures.
class ScreenView : public View {
public:
    explicit ScreenView(std::unique_ptr<GlRenderer> renderer) : renderer_(std::move(renderer)) {}
    Size getFrameSize() const override { return Size(kWidth, kHeight); }
    Renderer& getRenderer() override { return *renderer_; }
    GlRenderer& gl() { return *renderer_; }

private:
    std::unique_ptr<GlRenderer> renderer_;
};

// The off-screen surface, counting the frames it is asked to show, whole or (when `parts` is
// given) in part.
class CountingSurface : public GlSurface {
public:
    // The counter and the list belong to the caller and must outlive this surface. A null `parts`
    // makes canPresentPart answer false, and presentPart may then not be called, since it writes
    // through that pointer.
    CountingSurface(std::unique_ptr<OffscreenSurface> surface, int& presents, std::vector<Rect>* parts)
        : surface_(std::move(surface)), presents_(presents), parts_(parts) {}
    int screenWidth() const override { return surface_->screenWidth(); }
    int screenHeight() const override { return surface_->screenHeight(); }
    unsigned screenFramebuffer() const override { return surface_->screenFramebuffer(); }
    // Counts without passing the call on, so the framebuffer keeps the frame for screen() to read.
    void present() override { ++presents_; }
    bool canPresentPart() const override { return parts_ != nullptr; }
    void presentPart(int x, int y, int width, int height) override {
        // A partial show counts here too: presents_ is the sum of both kinds, and a rise in
        // presents_ without a new entry in parts_ means the frame was shown whole.
        ++presents_;
        parts_->push_back(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                               static_cast<float>(height)));
    }
    bool isDesktopGl() const override { return surface_->isDesktopGl(); }

private:
    std::unique_ptr<OffscreenSurface> surface_;
    int& presents_;
    std::vector<Rect>* parts_;
};

// Overlapping, partly see-through sprites and a label on a coloured layer, drawn on an off-screen
// screen of 160 x 100 pixels.
class GlPartialRedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfxtest::requireFont(gfxtest::kLatinFont);
        std::string error;
        std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::create(kWidth, kHeight, error);
        // The skip returns before view_ is set, which is how TearDown knows there is nothing to
        // take down.
        if (!surface) GTEST_SKIP() << "no EGL context can be made here, so no pixels to look at: " << error;
        view_ = std::make_unique<ScreenView>(std::make_unique<GlRenderer>(
            std::make_unique<CountingSurface>(std::move(surface), presents_, &parts_)));
        View::setCurrent(view_.get());
        Director& director = Director::shared();
        director.setView(view_.get());
        director.setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FixedHeight);
        scene_ = Scene::create();
        // Order -10 leaves room for a test to put a node between this layer and the sprites.
        scene_->addChild(LayerColor::create({20, 40, 60, 255}), -10);
        // Sprites of 30 x 20 stand 25 apart across and 10 apart upwards, so each overlaps the next
        // by 5 x 10 pixels. Their alphas are 120, 160, 200 and 240, so a redraw that left out or
        // repeated a lower sprite would change the blended colour.
        for (int i = 0; i < 4; ++i) {
            const uint8_t level = static_cast<uint8_t>(60 * i);
            Sprite* sprite = Sprite::createWithTexture(
                testing_support::solid(30, 20, {level, 200, 255, uint8_t(120 + 40 * i)}));
            sprite->setPosition(30.0f + 25 * i, 30.0f + 10 * i);
            scene_->addChild(sprite);
            sprites_.push_back(sprite);
        }
        label_ = LabelTTF::create("12:34", gfxtest::kLatinFont, 16);
        label_->setPosition(80, 85);
        scene_->addChild(label_);
        director.runWithScene(scene_.get());
        // The first frame is drawn here, giving each test a finished screen to change. It has
        // already been counted as shown, so tests compare presents_ with a value they read first,
        // not with zero.
        view_->gl().drawFrame(scene_.get());
    }

    void TearDown() override {
        // Google Test runs TearDown after a skipped SetUp as well, and then there is no view.
        if (!view_) return;
        Director& director = Director::shared();
        // The director lets go of the scene and of the view before the view is destroyed, because
        // the view owns the renderer and, through its surface, the GL context.
        director.reset();
        director.setView(nullptr);
        View::setCurrent(nullptr);
        view_.reset();
    }

    GlRenderer& gl() { return view_->gl(); }

    std::vector<uint8_t> screen() {
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        // Binds the screen explicitly, so the read does not depend on which framebuffer the last
        // drawing left bound. The result is 160 * 100 * 4 = 64,000 bytes, bottom row first.
        glBindFramebuffer(GL_FRAMEBUFFER, gl().getSurface().screenFramebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The screen after the next frame, and the same frame drawn whole.
    std::pair<std::vector<uint8_t>, std::vector<uint8_t>> drawnBothWays() {
        // The partial frame has to come first: a whole frame would bring the screen up to date and
        // leave nothing changed to draw in part. Its pixels are copied out before the second frame
        // paints over them.
        gl().drawFrame(scene_.get());
        std::vector<uint8_t> partly = screen();
        Director::shared().setDrawEveryFrame(true);
        gl().drawFrame(scene_.get());
        // The director is shared, so the switch is turned back at once. That draws nothing, and
        // the screen read next still holds the whole frame.
        Director::shared().setDrawEveryFrame(false);
        return {partly, screen()};
    }

    int presents_ = 0;
    std::vector<Rect> parts_;  // the parts shown alone
    std::unique_ptr<ScreenView> view_;
    RefPtr<Scene> scene_;
    // Plain pointers that hold no reference of their own; the sprites are children of the scene.
    std::vector<Sprite*> sprites_;
    LabelTTF* label_ = nullptr;
};

TEST_F(GlPartialRedrawTest, EveryKindOfChangeLooksAsIfTheWholeScreenWereDrawn) {
    // The changes pile up, each acting on the scene the one before left behind, so their order
    // matters. After "remove" no later case touches sprites_[0].
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"move over others", [this] { sprites_[1]->setPosition(70, 45); }},
        {"rotate", [this] { sprites_[2]->setRotation(30); }},
        {"fade", [this] { sprites_[3]->setOpacity(90); }},
        {"remove", [this] { sprites_[0]->removeFromParent(); }},
        {"add beneath",
         [this] {
             Sprite* sprite = Sprite::createWithTexture(testing_support::solid(12, 12, {255, 0, 0, 255}));
             sprite->setPosition(100, 50);
             // Order -1 lies between the layer and the sprites, so the see-through sprite above
             // the new one has to be blended again over it.
             scene_->addChild(sprite, -1);
         }},
        {"new text", [this] { label_->setString("12:35"); }},
        {"texture pixels",
         [this] {
             // Only the texture changes here, no property of the sprite, so the renderer has to
             // notice new pixels behind an unchanged node.
             sprites_[2]->getTexture()->fill({0, 255, 0, 200});
         }},
        {"render texture shown",
         [this] {
             RenderTexture* target = RenderTexture::create(20, 20);
             // The target is filled outside drawFrame, by calls made straight to the renderer
             // between two frames.
             target->beginWithClear(gl(), {255, 255, 0, 255});
             target->end(gl());
             Sprite* shown = Sprite::createWithTexture(target->getTexture());
             shown->setPosition(20, 80);
             scene_->addChild(shown);
         }},
        {"two changes far apart",
         [this] {
             sprites_[1]->setPositionX(20);
             label_->setString("99:99");
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const std::vector<uint8_t> before = screen();
        change();
        const auto [partly, whole] = drawnBothWays();
        // Without this check a change that had no visible effect would pass the comparison below
        // for nothing.
        EXPECT_TRUE(partly != before) << "the change shows";
        EXPECT_TRUE(partly == whole) << "the same pixels";
    }
}

TEST_F(GlPartialRedrawTest, AFrameLikeTheLastDrawsNothingAndStillShowsIt) {
    const std::vector<uint8_t> before = screen();
    gl().drawFrame(scene_.get());
    // No draw calls means the old picture has to survive in the framebuffer from one frame to the
    // next, which the pixel comparison then confirms.
    EXPECT_EQ(gl().getDrawCalls(), 0u);
    EXPECT_TRUE(screen() == before);
}

TEST_F(GlPartialRedrawTest, AFrameThatChangedNothingIsNotShownAgainUntilTheScreenIsLost) {
    const int shown = presents_;
    gl().drawFrame(scene_.get());
    EXPECT_EQ(presents_, shown);
    gl().screenLost();
    gl().drawFrame(scene_.get());
    EXPECT_EQ(presents_, shown + 1) << "a lost screen is shown again, unchanged or not";
    // A real change after the lost screen is shown once more, which makes two shows since the
    // start; the unchanged first frame added none.
    sprites_[0]->setPositionX(40);
    gl().drawFrame(scene_.get());
    EXPECT_EQ(presents_, shown + 2);
}

TEST_F(GlPartialRedrawTest, WhatAnOpaqueCoverHidesIsNotDrawn) {
    LayerColor* cover = LayerColor::create({0, 0, 0, 255});
    scene_->addChild(cover, 10);
    gl().drawFrame(scene_.get());
    // Read after the cover's own frame, so that the baseline is the covered screen and the cover
    // itself is no longer a change.
    const std::vector<uint8_t> covered = screen();
    const int shown = presents_;

    // Beneath the cover a sprite moves and the text changes: nothing to draw, nothing to show.
    sprites_[1]->setPosition(70, 45);
    label_->setString("00:01");
    gl().drawFrame(scene_.get());
    EXPECT_EQ(gl().getFrameStats().drawCalls, 0u);
    EXPECT_EQ(gl().getFrameStats().redrawnShare, 0.0f);
    EXPECT_EQ(presents_, shown);
    EXPECT_TRUE(screen() == covered);

    // A cover that lets anything through hides nothing.
    cover->setOpacity(254);
    // At 254 the black cover lets 1/255 through: a channel of 255 beneath adds just 255 * 1 / 255
    // = 1. That single level has to show, along with the sprite and text that were changed unseen.
    const auto [partly, whole] = drawnBothWays();
    EXPECT_TRUE(partly == whole);
    EXPECT_TRUE(partly != covered);
    cover->removeFromParent();
    const auto [uncovered, uncoveredWhole] = drawnBothWays();
    EXPECT_TRUE(uncovered == uncoveredWhole);
}

TEST_F(GlPartialRedrawTest, FrameFiguresCountWhatWasDrawnAgain) {
    sprites_[3]->setOpacity(90);
    gl().drawFrame(scene_.get());
    const FrameStats part = gl().getFrameStats();
    EXPECT_GT(part.redrawnShare, 0.0f);
    EXPECT_LT(part.redrawnShare, 1.0f);
    EXPECT_GE(part.quads, 2u) << "the layer beneath and the changed sprite at least";
    EXPECT_GE(part.texturesBound, 2u);
    // A texture is bound in order to draw with it, so the binds cannot outnumber the draws.
    EXPECT_GE(part.drawCalls, part.texturesBound);

    Director::shared().setDrawEveryFrame(true);
    gl().drawFrame(scene_.get());
    Director::shared().setDrawEveryFrame(false);
    const FrameStats whole = gl().getFrameStats();
    EXPECT_EQ(whole.redrawnShare, 1.0f);
    // The label counts as one quad however many characters it has: 1 + 4 + 1 = 6.
    EXPECT_EQ(whole.quads, 6u) << "the layer, four sprites and the label";
}

TEST_F(GlPartialRedrawTest, AFileImageLeavesItsPixelsToTheGpuAndIsReadAgainForANewCopy) {
    // Declared first so that the file still exists when the texture is decoded a second time.
    TemporaryDirectory directory;
    const std::string path = directory.path + "orange.png";
    const std::vector<uint8_t> orange = {255, 128, 0, 255, 255, 128, 0, 255,
                                         255, 128, 0, 255, 255, 128, 0, 255};
    // The last argument is the row stride, 2 pixels * 4 bytes = 8. One opaque colour throughout
    // means filtering at ten times the size still gives that colour.
    ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 4, orange.data(), 8));
    Texture2D* texture = TextureCache::shared().addImage(path);
    ASSERT_NE(texture, nullptr);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(10);
    sprite->setPosition(140, 15);
    scene_->addChild(sprite, 5);
    gl().drawFrame(scene_.get());
    EXPECT_TRUE(texture->getPixels().empty()) << "the GPU holds the only copy";
    const std::vector<uint8_t> drawn = screen();

    // A new GPU copy (as in a new context) decodes the file again.
    gl().getTextures().textureGone(*texture);
    const auto [partly, whole] = drawnBothWays();
    // The whole frame is the one compared, since it has to draw the sprite and therefore needs the
    // new copy.
    EXPECT_TRUE(whole == drawn);
    EXPECT_EQ(TextureCache::shared().textureForKey(path), texture);
    // The cache is shared between tests and would otherwise keep an entry for a file that is about
    // to be deleted.
    TextureCache::shared().removeAllTextures();
}

TEST_F(GlPartialRedrawTest, ASmallChangeShowsOnlyItsPartAndALostScreenAllOfIt) {
    EXPECT_TRUE(parts_.empty()) << "the first frame shows the whole screen";
    label_->setString("12:35");
    gl().drawFrame(scene_.get());
    ASSERT_EQ(parts_.size(), 1u);
    const Rect part = parts_.back();
    EXPECT_GT(part.size.width * part.size.height, 0);
    // A quarter of the screen is 160 * 100 / 4 = 4,000 pixels.
    EXPECT_LT(part.size.width * part.size.height, kWidth * kHeight / 4.0f);
    EXPECT_GE(part.maxY(), 85) << "around the label near the top";

    gl().screenLost();
    label_->setString("12:36");
    const int shown = presents_;
    gl().drawFrame(scene_.get());
    EXPECT_EQ(presents_, shown + 1);
    EXPECT_EQ(parts_.size(), 1u) << "shown whole";
}

TEST_F(GlPartialRedrawTest, ChangesFarApartAreDrawnAndShownAsSeparatePartsAtMostThree) {
    // The label near the top and the first sprite near the bottom left.
    label_->setString("10:00");
    sprites_[0]->setOpacity(60);
    const auto [partly, whole] = drawnBothWays();
    EXPECT_TRUE(partly == whole);
    // drawnBothWays draws two frames, but the second is shown whole and adds no part, so both
    // entries come from the partial frame.
    ASSERT_EQ(parts_.size(), 2u);
    const Rect& a = parts_[0];
    const Rect& b = parts_[1];
    // Two rectangles overlap only if their spans cross on both axes; touching edges count as
    // apart.
    EXPECT_FALSE(a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY())
        << "apart";

    // Many small changes all over: never more than three parts, the same pixels.
    for (int i = 0; i < 8; ++i) {
        Sprite* dot = Sprite::createWithTexture(testing_support::solid(3, 3, {255, 255, 0, 255}));
        // The dots zigzag from x = 10 to x = 143, even ones at y = 90 and odd ones at y = 10, so
        // eight separate spots must be merged into at most three parts.
        dot->setPosition(10.0f + 19 * i, i % 2 ? 10.0f : 90.0f);
        scene_->addChild(dot, 20);
    }
    // Ends the use of `a` and `b`, which refer to elements of this list.
    parts_.clear();
    const auto [scattered, scatteredWhole] = drawnBothWays();
    EXPECT_TRUE(scattered == scatteredWhole);
    EXPECT_GE(parts_.size(), 1u);
    EXPECT_LE(parts_.size(), 3u);
    // The figures are those of the whole frame, drawn last. It has 14 things to draw: the layer,
    // four sprites, the label and eight dots.
    EXPECT_LE(gl().getFrameStats().drawCalls, 15u);
}

}  // namespace
}  // namespace engine
