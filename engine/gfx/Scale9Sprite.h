// Scale9Sprite: a nine-slice sprite. The corners keep their size, the edges stretch along one
// axis and the centre along both, so a panel can take any content size.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/TexturedQuad.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // Cap insets are the stretchable centre of the image: a rectangle in content units relative to the
    // displayed rectangle's top-left corner. x is the left cap's width, y the top cap's height;
    // the right and bottom caps are what lies beyond x + width and y + height. A rectangle with no
    // area means the middle third both ways. Insets reaching outside the image are cut to it.

    // ---- creation (autoreleased; nullptr when the image or frame is not there) ----
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect());
    // Part of an image file, `rect` in content units from its top-left corner.
    static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    // The content size starts as the displayed rectangle's size.
    bool initWithFrame(SpriteFrame* frame, const Rect& capInsets);

    const char* className() const override { return "Scale9Sprite"; }

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    // Any size; caps are shrunk in proportion when the size is smaller than the caps together.
    void setContentSize(const Size& size) override;

    Texture2D* getTexture() const { return frame_->getTexture(); }
    // The whole displayed rectangle of the texture (content units, top-left origin).
    const Rect& getTextureRect() const { return frame_->getRect(); }
    // Up to nine pieces for the current size; pieces without area are left out.
    const std::vector<TexturedQuad>& getQuads() const { return quads_; }

    // Its quads, tinted by the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // Adds "frame" (frame name or image path), "rect" (the displayed rectangle) and
    // "pixelsPerTexel" (of the caps; the centre stretches on purpose).
    void describe(NodeDescriber& out) const override;

private:
    void layout();

    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    std::vector<TexturedQuad> quads_;
};

}  // namespace engine
