/*
 * Keeps a layer's touch and back-key registrations in step with whether it is running. The
 * enabling setters record the wish and reach the dispatchers at once only on a running layer.
 * Otherwise onEnter registers from the stored flags, and onExit unregisters but leaves the flags
 * set, so entering again restores them. The coloured layer adds a fill drawn from its size, colour
 * and opacity.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TexturedQuad.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    // The position places the corner while scale and rotation still work about the centre: a 480
    // by 320 layer at (0, 0) scaled by 2 has its corner at (-240, -160).
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterFromTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    if (touchEnabled_ && isRunning()) registerWithTouchDispatcher();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    if (touchEnabled_ && isRunning()) registerWithTouchDispatcher();
}

bool Layer::onTouchBegan(Touch*) {
    return false;
}

void Layer::registerWithTouchDispatcher() {
    Director::shared().getTouchDispatcher().addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterFromTouchDispatcher() {
    Director::shared().getTouchDispatcher().removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    auto& keys = Director::shared().getBackKeyDispatcher();
    if (enabled) {
        keys.addDelegate(this);
    } else {
        keys.removeDelegate(this);
    }
}

void Layer::onBackKey() {}

void Layer::onEnter() {
    // Done before Node::onEnter, so this layer registers ahead of any children that register as
    // they enter.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::shared().getBackKeyDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterFromTouchDispatcher();
    if (keypadEnabled_) Director::shared().getBackKeyDispatcher().removeDelegate(this);
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    return init(Color4B{0, 0, 0, 0});
}

bool LayerColor::init(const Color4B& color) {
    Size win = Director::shared().getWinSize();
    return init(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    // The qualified call avoids virtual dispatch, which would come back to LayerColor::init() and
    // recurse without end. It sets the window size, so the size given here must be set after it.
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = getContentSize();
    const TexturedQuad quad{Rect(0, 0, size.width, size.height), Rect()};
    // The quad is on the stack, so its pointer is valid only during this call.
    renderer.drawQuads(QuadDraw{nullptr, &quad, 1, nodeToWorld, displayedColor4B(*this)});
}

}  // namespace engine
