// ShaderLayer: a layer that, while switched on, draws everything it contains through one shader
// program: its content is drawn into a capture texture as large as the visible area, then a
// sprite shows that texture with the program; a change to the content is a change of the picture
// like any other. The capture is drawn again only in frames where the content would draw
// something else, and so is the program's picture of it, kept where the program allows
// (ShaderProgram::commutesWithScaling, as grey does): a popup's animation over a still, greyed
// board costs only itself. Switched off, the content draws as usual.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/gfx/CaptureRecord.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/Sprite.h"

class ShaderLayer : public engine::Layer {
public:
    // nullptr `programName` means "grayscale".
    static ShaderLayer* create(const char* programName);
    bool init(const char* programName);
    using engine::Layer::init;
    const char* className() const override { return "ShaderLayer"; }

    void setShader(bool on);
    bool isShaderEnabled() const { return enabled_; }

    // The program taken from the cache at creation (nullptr when it was not there: the content
    // then shows unchanged), and the layer's own machinery; every other child is content.
    engine::ShaderProgram* getProgram() const { return program_.get(); }
    engine::RenderTexture* getCaptureTexture() const { return capture_; }
    engine::Sprite* getDisplaySprite() const { return display_; }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;

private:
    // The content in the layer's own space, above `layerToWorld`.
    void visitContent(engine::Renderer& renderer, const engine::AffineTransform& layerToWorld);

    engine::RefPtr<engine::ShaderProgram> program_;
    engine::RenderTexture* capture_ = nullptr;  // a child
    engine::Sprite* display_ = nullptr;         // a child
    engine::CaptureRecord captured_;            // what the capture holds
    // The display sprite's picture, made when the capture is, and the sprite that shows it; only
    // for a program that gives the same pixels (within rounding) whether it runs before or after
    // the picture is scaled to the window. Other programs draw the display.
    engine::RefPtr<engine::RenderTexture> shaded_;
    engine::RefPtr<engine::Sprite> shown_;
    unsigned long shadedStamp_ = 0;  // the program's uniforms the picture was made with
    bool enabled_ = false;
};
