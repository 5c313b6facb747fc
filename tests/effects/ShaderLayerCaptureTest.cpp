// A switched-on shader layer draws its capture again only when its content would draw something
// else: frames drawn for something outside it (a popup's animation over the greyed board) reuse
// the capture, and any change of what the content draws, or of the renderer, draws it again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "effects/ShaderLayer.h"
#include "effects/ShaderPrograms.h"
#include "engine/core/Layer.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/FileUtils.h"
#include "tests/support/DirectorFixture.h"

namespace {

// Visits every frame like a real renderer and counts what is drawn into `watched`.
class CapturingRenderer : public engine::NullRenderer {
public:
    explicit CapturingRenderer(const engine::RenderTexture* watched) : watched_(watched) {}
    void drawFrame(engine::Node* scene) override {
        if (scene) scene->visit(*this, engine::AffineTransform::identity());
    }
    void beginRenderTexture(engine::RenderTexture& target, const engine::Color4B& clear) override {
        if (&target == watched_) ++captures;
        ++offscreen;
        NullRenderer::beginRenderTexture(target, clear);
    }
    int captures = 0;
    int offscreen = 0;  // every render texture drawn into

private:
    const engine::RenderTexture* watched_;
};

class CapturingView : public engine::View {
public:
    engine::Size getFrameSize() const override { return engine::Size(1280, 800); }
    engine::Renderer& getRenderer() override { return *renderer; }
    std::unique_ptr<CapturingRenderer> renderer = std::make_unique<CapturingRenderer>(nullptr);
};

class ShaderLayerCaptureTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        engine::View::setCurrent(&view_);
        director().setView(&view_);
        director().setDesignResolutionSize(1638, 1024, engine::ResolutionPolicy::FixedHeight);
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        ASSERT_TRUE(compileGameShaderPrograms());
        layer_ = ShaderLayer::create(nullptr);
        ASSERT_NE(layer_, nullptr);
        view_.renderer = std::make_unique<CapturingRenderer>(layer_->getCaptureTexture());
        content_ = engine::LayerColor::create({200, 40, 40, 255}, 100, 100);
        picture_ = engine::Sprite::createWithTexture(engine::Texture2D::createTransparent(8, 8));
        layer_->addChild(content_);
        layer_->addChild(picture_);
        // Outside the layer: it changes every frame, as the result popup's star does.
        spinner_ = engine::LayerColor::create({0, 0, 255, 255}, 10, 10);
        scene()->addChild(layer_);
        scene()->addChild(spinner_);
        layer_->setShader(true);
    }
    void TearDown() override {
        director().setView(nullptr);
        engine::View::setCurrent(nullptr);
        DirectorFixture::TearDown();
    }

    // Captures drawn over `frames` frames, each of which moves the spinner.
    int capturesOver(int frames) {
        const int before = view_.renderer->captures;
        for (int i = 0; i < frames; ++i) {
            spinner_->setPositionX(spinner_->getPositionX() + 1);
            director().mainLoop(kDt);
        }
        return view_.renderer->captures - before;
    }

    CapturingView view_;
    ShaderLayer* layer_ = nullptr;
    engine::LayerColor* content_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::LayerColor* spinner_ = nullptr;
};

TEST_F(ShaderLayerCaptureTest, StillContentIsCapturedOnceHoweverManyFramesAreDrawn) {
    EXPECT_EQ(capturesOver(30), 1);
}

TEST_F(ShaderLayerCaptureTest, EveryChangeOfWhatTheContentDrawsCapturesItAgain) {
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a move", [this] { content_->setPositionX(5); }},
        {"an opacity", [this] { content_->setOpacity(90); }},
        {"a colour",
         [this] {
             content_->setColor({1, 2, 3});
         }},
        {"a new child",
         [this] {
             layer_->addChild(engine::LayerColor::create({0, 0, 0, 255}, 3, 3));
         }},
        {"new texels",
         [this] {
             picture_->getTexture()->fill({9, 9, 9, 255});
         }},
        {"another texture", [this] { picture_->setTexture(engine::Texture2D::createTransparent(8, 8)); }},
        {"a uniform of the content's program",
         [this] {
             picture_->setShaderProgramName(kGrayscaleProgram);
             capturesOver(1);
             engine::ShaderCache::shared().getProgram(kGrayscaleProgram)->setUniformFloat("u_any", 0.5f);
         }},
        {"a hidden child", [this] { picture_->setVisible(false); }},
    };
    capturesOver(1);
    for (const auto& change : changes) {
        change.make();
        EXPECT_GE(capturesOver(1), 1) << change.change;
        EXPECT_EQ(capturesOver(5), 0) << "after " << change.change;
    }
}

TEST_F(ShaderLayerCaptureTest, SwitchingOffAndOnOrANewRendererCapturesAgain) {
    capturesOver(2);
    layer_->setShader(false);
    EXPECT_EQ(capturesOver(2), 0);
    layer_->setShader(true);
    EXPECT_EQ(capturesOver(3), 1);

    // A renderer made after a lost GL context has none of the old one's pixels.
    view_.renderer = std::make_unique<CapturingRenderer>(layer_->getCaptureTexture());
    EXPECT_EQ(capturesOver(3), 1);
}

TEST_F(ShaderLayerCaptureTest, ThePictureIsKeptWhereTheProgramSaysScalingKeepsItsPixels) {
    capturesOver(1);  // the fixture's layer, still from here on
    for (const bool commutes : {true, false}) {
        engine::ShaderProgram* program =
            engine::ShaderProgram::createWithSources("void main() {}", "void main() {}");
        ASSERT_NE(program, nullptr);
        program->setCommutesWithScaling(commutes);
        engine::ShaderCache::shared().addProgram(program, "test-program");
        ShaderLayer* layer = ShaderLayer::create("test-program");
        ASSERT_NE(layer, nullptr);
        layer->addChild(engine::LayerColor::create({200, 40, 40, 255}, 100, 100));
        scene()->addChild(layer);
        layer->setShader(true);
        const int before = view_.renderer->offscreen;
        capturesOver(1);
        // The capture, and the program's picture of it only where it is kept.
        EXPECT_EQ(view_.renderer->offscreen - before, commutes ? 2 : 1)
            << (commutes ? "commutes" : "does not commute");
        layer->removeFromParent();
    }
}

}  // namespace
