// A shader layer redraws its capture only with the frames that are drawn: a change of its content
// or of its switch is one frame, and drawing into the capture is not a change of its own.
#include <gtest/gtest.h>

#include "effects/ShaderLayer.h"
#include "effects/ShaderPrograms.h"
#include "engine/core/Layer.h"
#include "engine/io/FileUtils.h"
#include "tests/support/CountingRenderer.h"

namespace {

class ShaderLayerRedrawTest : public testing_support::RedrawFixture {
protected:
    void SetUp() override {
        RedrawFixture::SetUp();
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        ASSERT_TRUE(compileGameShaderPrograms());
        layer_ = ShaderLayer::create(nullptr);
        ASSERT_NE(layer_, nullptr);
        content_ = engine::LayerColor::create({200, 40, 40, 255}, 100, 100);
        layer_->addChild(content_);
        scene()->addChild(layer_);
        framesOver(1);
    }

    ShaderLayer* layer_ = nullptr;
    engine::LayerColor* content_ = nullptr;
};

TEST_F(ShaderLayerRedrawTest, SwitchedOnItIsDrawnOnceAndThenNotAgain) {
    layer_->setShader(true);
    EXPECT_EQ(framesOver(10), 1) << "drawing into the capture must not ask for the next frame";
    layer_->setShader(true);
    EXPECT_EQ(framesOver(3), 0);
    layer_->setShader(false);
    EXPECT_EQ(framesOver(3), 1);
}

TEST_F(ShaderLayerRedrawTest, AChangeOfItsContentRedrawsIt) {
    layer_->setShader(true);
    framesOver(1);
    content_->setOpacity(100);
    EXPECT_EQ(framesOver(5), 1);
}

}  // namespace
