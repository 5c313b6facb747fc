// Renderer: what the director hands each finished frame to. The GL renderer draws the tree;
// the null renderer, used where no GPU context exists, draws nothing.
#pragma once

#include <string>

namespace engine {

class Node;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the scene and presents it.
    virtual void drawFrame(Node* scene) = 0;
    // Writes the scene as it looks now to a PNG file; false with a reason when it cannot.
    virtual bool saveScreenshot(Node* scene, const std::string& path, std::string& error) = 0;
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
