/*
 * Shows a rectangle of a texture as a node. The ways of creating a sprite from an image, a texture
 * or a frame first find the texture, then set the anchor to the centre, and then go through
 * display, which keeps texture, rectangle and content size in step. Changes to what is shown or
 * how it is drawn mark the node as changed, while setting the same value again does not. At draw
 * time the stored rectangle, flips and program name become one quad for the renderer.
 */
#include "engine/gfx/Sprite.h"

#include "engine/gfx/CreateWith.h"
#include "engine/gfx/ImageDensity.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/TexturedQuad.h"

namespace engine {
namespace {

Rect wholeOf(const Texture2D* texture) {
    // Without a texture the rectangle is empty, so setTexture(nullptr) also takes the size away.
    if (!texture) return {};
    const Size size = texture->getContentSize();
    return Rect(0, 0, size.width, size.height);
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithFile(filename, rect); });
}

Sprite* Sprite::createForScale(const std::string& filename, float scale) {
    Sprite* sprite = createWithTexture(TextureCache::shared().addImage(filename, scale));
    // The scale given to addImage only picks the image; the node itself is scaled here, and only
    // when there is a sprite.
    if (sprite) sprite->setScale(scale);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    // "#hero" asks for the cached frame "hero". The empty check comes first because front() needs
    // a character.
    if (!filename.empty() && filename.front() == '#') return initWithSpriteFrameName(filename.substr(1));
    return initWithTexture(TextureCache::shared().addImage(filename));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    return initWithTexture(TextureCache::shared().addImage(filename), rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    return initWithTexture(texture, wholeOf(texture));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture || !init()) return false;
    // Set before the rectangle, because setTextureRect displays whatever texture_ holds.
    texture_.reset(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName(name));
}

// ---- what is displayed -----------------------------------------------------------------------

void Sprite::setTexture(Texture2D* texture) {
    frameName_.clear();
    display(texture, wholeOf(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    display(texture_.get(), rect);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // The overload that takes a name relies on this: an unknown name arrives as null and leaves
    // the sprite as it was.
    if (!frame) return;
    frameName_ = frame->getName();
    display(frame->getTexture(), frame->getRect());
}

void Sprite::display(Texture2D* texture, const Rect& rect) {
    // Compared before the members are overwritten, or no change would ever be seen.
    if (texture != texture_.get() || !(rect == rect_)) markChanged();
    texture_.reset(texture);
    rect_ = rect;
    setContentSize(rect.size);
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    setSpriteFrame(frame);
    return frame != nullptr;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Names are not compared, so two frames with the same texture and rectangle both count as
    // displayed.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

std::string Sprite::getDisplayName() const {
    if (!frameName_.empty()) return frameName_;
    return texture_ ? texture_->getPath() : std::string();
}

// ---- drawing options -------------------------------------------------------------------------

void Sprite::setFlipX(bool flip) {
    if (flip == flipX_) return;
    flipX_ = flip;
    markChanged();
}

void Sprite::setFlipY(bool flip) {
    if (flip == flipY_) return;
    flipY_ = flip;
    markChanged();
}

void Sprite::setShaderProgramName(const std::string& name) {
    if (name == programName_) return;
    programName_ = name;
    markChanged();
}

// ---- drawing ---------------------------------------------------------------------------------

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    // A mirrored axis is a source running backwards.
    Rect source = rect_;
    // A rectangle from x 10 with width 30 becomes a source from 40 with width -30.
    if (flipX_) source = Rect(rect_.maxX(), source.minY(), -rect_.size.width, source.size.height);
    // Takes x and width from source, not rect_, so a flip in X made above is kept.
    if (flipY_) source = Rect(source.minX(), rect_.maxY(), source.size.width, -rect_.size.height);
    const TexturedQuad quad{Rect(0, 0, rect_.size.width, rect_.size.height), source};
    // Looked up on each draw, so a program replaced in the cache is picked up; an unknown name
    // gives nullptr, just like an empty one.
    ShaderProgram* program = programName_.empty() ? nullptr : ShaderCache::shared().getProgram(programName_);
    renderer.drawQuads(QuadDraw{texture_.get(), &quad, 1, nodeToWorld, displayedColor4B(*this), program});
}

void Sprite::describe(NodeDescriber& out) const {
    out.field("frame", getDisplayName());
    out.field("rect", rect_);
    if (texture_) out.field("pixelsPerTexel", ImageDensity::pixelsPerTexel(*this, *texture_));
}

}  // namespace engine
