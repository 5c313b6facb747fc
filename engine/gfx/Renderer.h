// Renderer: what the director hands each finished frame to. The GL renderer draws the tree;
// the null renderer, used where no GPU context exists, draws nothing.
#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Node;
class RenderTexture;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the scene and presents it.
    virtual void drawFrame(Node* scene) = 0;
    // Writes the scene as it looks now to a PNG file; false with a reason when it cannot.
    virtual bool saveScreenshot(Node* scene, const std::string& path, std::string& error) = 0;
    // Off-screen drawing: until endRenderTexture, what is visited lands in `target`'s texture,
    // cleared to `clear` first. Without a GPU only the clear happens: the texture's pixels take
    // the colour.
    virtual void beginRenderTexture(RenderTexture& target, const Color4B& clear);
    virtual void endRenderTexture(RenderTexture& target);
};

class NullRenderer : public Renderer {
public:
    void drawFrame(Node*) override {}
    bool saveScreenshot(Node*, const std::string&, std::string& error) override {
        error = "no renderer: this run draws nothing, so there is no picture to save";
        return false;
    }
};

}  // namespace engine
