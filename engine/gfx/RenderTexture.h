// RenderTexture: an off-screen target. Between beginWithClear and end, nodes visited with the
// same renderer draw into its texture, which a sprite can then show. Without a GPU the texture
// keeps the clear colour, so what shows it still has a definite look.
#pragma once

#include "engine/core/Node.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

class Renderer;

class RenderTexture : public Node {
public:
    // `width` x `height` content units of `density` texels each way (see Texture2D::getDensity;
    // ImageDensity::windowDensity() matches the screen), transparent black at first. Autoreleased;
    // nullptr for a side that is not positive or, in texels, larger than Texture2D::kMaxSide.
    static RenderTexture* create(int width, int height, int density = 1);
    bool init(int width, int height, int density);

    const char* className() const override { return "RenderTexture"; }

    Texture2D* getTexture() const { return texture_.get(); }

    // The target draws nothing of its own where it sits in the tree; a sprite shows its texture.
    void beginWithClear(Renderer& renderer, const Color4B& clear);
    void end(Renderer& renderer);
    // The colour of the last beginWithClear.
    const Color4B& getClearColor() const { return clearColor_; }

private:
    RefPtr<Texture2D> texture_;
    Color4B clearColor_{0, 0, 0, 0};
};

}  // namespace engine
