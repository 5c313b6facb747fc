// Sprite: a node that displays one rectangle of a texture, optionally flipped, tinted by its
// colour and opacity, drawn with a named shader program.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

class Sprite : public Node {
public:
    // ---- creation (autoreleased; nullptr when the image or frame is not there) ----
    // A sprite with no texture and no size, until one is set.
    static Sprite* create();
    // An image file through the texture cache (its whole area), or "#name" for the cached frame.
    static Sprite* create(const std::string& filename);
    // Part of an image file, `rect` in content units (texels of the plain file) from the top-left corner.
    static Sprite* create(const std::string& filename, const Rect& rect);
    // An image file shown at `scale` (which is set): its density variant is chosen for that scale,
    // so an image enlarged on the screen stays sharp.
    static Sprite* createForScale(const std::string& filename, float scale);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    const char* className() const override { return "Sprite"; }

    // ---- what is displayed ----
    // Shows the whole texture; the frame name is cleared.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // Content units of the texture, origin at its top-left; the content size follows the rectangle.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    // Texture and rectangle of the frame; the content size follows.
    void setSpriteFrame(SpriteFrame* frame);
    // A cached frame by name; false (nothing changes) when there is none.
    bool setSpriteFrame(const std::string& frameName);
    // Whether `frame` is what the sprite shows now (same texture and rectangle).
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The frame name when showing a named frame, else the texture's file ("" for textures made in
    // memory).
    std::string getDisplayName() const;

    // ---- drawing options ----
    // Mirror the displayed rectangle about the vertical (X) or horizontal (Y) axis.
    void setFlipX(bool flip);
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip);
    bool isFlipY() const { return flipY_; }
    // A program of the shader cache; "" (the default) draws with the standard program.
    void setShaderProgramName(const std::string& name);
    const std::string& getShaderProgramName() const { return programName_; }

    // The displayed rectangle over the content size's origin, flips applied.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // Adds "frame" (getDisplayName), "rect" (the texture rectangle) and "pixelsPerTexel".
    void describe(NodeDescriber& out) const override;

private:
    // Shows `texture` (retained) over `rect`.
    void display(Texture2D* texture, const Rect& rect);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    std::string frameName_;
    bool flipX_ = false;
    bool flipY_ = false;
    std::string programName_;
};

}  // namespace engine
