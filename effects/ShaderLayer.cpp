#include "effects/ShaderLayer.h"

#include <string>

#include "effects/ShaderPrograms.h"
#include "engine/core/Director.h"
#include "engine/gfx/ImageDensity.h"
#include "engine/gfx/ShaderCache.h"

ShaderLayer* ShaderLayer::create(const char* programName) {
    return engine::createAutoreleased<ShaderLayer>(programName);
}

bool ShaderLayer::init(const char* programName) {
    if (!Layer::init()) return false;
    const std::string name = programName ? programName : kGrayscaleProgram;
    program_ = engine::ShaderCache::shared().getProgram(name);

    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const int width = static_cast<int>(visible.width);
    const int height = static_cast<int>(visible.height);
    // As dense as the screen, so the captured content is as sharp as it would be drawn directly.
    capture_ = engine::RenderTexture::create(width, height, engine::ImageDensity::windowDensity());
    if (!capture_) return false;
    addChild(capture_);

    display_ = engine::Sprite::createWithTexture(capture_->getTexture());
    display_->setTextureRect(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    display_->setPosition(0, 0);
    display_->setAnchorPoint({0, 0});
    // A render texture's rows run from the bottom.
    display_->setFlipY(true);
    display_->setShaderProgramName(name);
    addChild(display_);

    // Not children: the machinery of the drawing, not part of the layer's tree.
    if (program_ && program_->commutesWithScaling()) {
        shaded_ = engine::RenderTexture::create(width, height, engine::ImageDensity::windowDensity());
        if (!shaded_) return false;
        shown_ = engine::Sprite::createWithTexture(shaded_->getTexture());
        shown_->setTextureRect(display_->getTextureRect());
        shown_->setAnchorPoint({0, 0});
        shown_->setFlipY(true);
    }
    enabled_ = false;
    return true;
}

void ShaderLayer::setShader(bool on) {
    // Setting the same value again returns early, so only a real switch marks the picture as
    // changed.
    if (on == enabled_) return;
    enabled_ = on;
    markChanged();
}

void ShaderLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const engine::AffineTransform toWorld = nodeToParentTransform().then(parentToWorld);
    if (!enabled_) {
        captured_.forget();
        visitContent(renderer, toWorld);
        return;
    }
    // Animated content stays live under the effect; still content keeps its capture.
    const auto content = [this](engine::Renderer& r) {
        visitContent(r, engine::AffineTransform::identity());
    };
    const bool recapture = captured_.changed(renderer, content);
    if (recapture) {
        capture_->beginWithClear(renderer, {0, 0, 0, 0});
        content(renderer);
        capture_->end(renderer);
    }
    if (!shaded_) {
        display_->visit(renderer, toWorld);
        return;
    }
    // The program runs over the capture texel for texel once; frames that change only what lies
    // above the layer show its picture as it is.
    const unsigned long stamp = program_ ? program_->getStamp() : 0;
    if (recapture || stamp != shadedStamp_) {
        shaded_->beginWithClear(renderer, {0, 0, 0, 0});
        display_->visit(renderer, engine::AffineTransform::identity());
        shaded_->end(renderer);
        shadedStamp_ = stamp;
    }
    shown_->visit(renderer, toWorld);
}

void ShaderLayer::visitContent(engine::Renderer& renderer, const engine::AffineTransform& layerToWorld) {
    // Leaves out the layer's own two children; otherwise the sprite would draw the capture texture
    // into itself.
    for (engine::Node* child : getChildren())
        if (child != capture_ && child != display_) child->visit(renderer, layerToWorld);
}
