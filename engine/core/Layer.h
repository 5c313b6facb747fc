// Layer: a window-sized node that can take touches (registered while it is running) and the
// back key. LayerColor fills itself with one colour.
#pragma once

#include "engine/core/BackKeyDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public BackKeyDelegate {
public:
    static Layer* create();
    bool init() override;
    const char* className() const override { return "Layer"; }

    // Touches: registered with the dispatcher from enter to exit.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    bool onTouchBegan(Touch* touch) override;

    // The back key, and the keyboard's other keys and the wheel (onKeyPressed, onWheel): delivered
    // from enter to exit while enabled.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void onBackKey() override;

    void onEnter() override;
    void onExit() override;

protected:
    // Layers that register differently (menus) override these.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

private:
    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool init(const Color4B& color);
    virtual bool init(const Color4B& color, float width, float height);
    const char* className() const override { return "LayerColor"; }
    void changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }
    // Fills the content size with the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
