// Renderer: what the director hands each finished frame to, and what nodes draw with. The GL
// renderer draws the tree; the null renderer, used where no GPU context exists, draws nothing.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Node;
class RenderTexture;
class ShaderProgram;
class Texture2D;
class TransitionScene;
struct TexturedQuad;

// One node's pieces: quads of one texture placed in the node's space.
struct QuadDraw {
    // nullptr fills each destination with `color` (the sources are not used).
    Texture2D* texture = nullptr;
    // A source with a negative width or height shows its texels mirrored along that axis.
    const TexturedQuad* quads = nullptr;
    size_t count = 0;
    AffineTransform nodeToWorld;
    // The node's displayed colour and opacity, straight alpha; it multiplies the texels.
    Color4B color;
    // nullptr draws with the standard position-texture-colour program.
    ShaderProgram* program = nullptr;
};

// A node's displayed colour and opacity, as QuadDraw::color takes them.
Color4B displayedColor4B(const Node& node);

// What the last frame (or picture) cost the GPU: draw calls, quads, distinct textures bound and
// the share of the screen's pixels drawn again (0 when the frame changed nothing, 1 for all).
struct FrameStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
    unsigned texturesBound = 0;
    float redrawnShare = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Tells renderers apart over the program's life, where a new one may take a gone one's
    // address (what one drew into a render texture is not there for the next); never 0.
    unsigned long getSerial() const { return serial_; }

    // ---- figures ----
    // The last frame's figures; the null renderer draws nothing, so all are 0.
    virtual FrameStats getFrameStats() const { return {}; }
    // The window system lost what the screen showed: the next frame must show all of it again.
    virtual void screenLost() {}

    // ---- frames ----
    // Draws the scene and presents it.
    virtual void drawFrame(Node* scene) = 0;
    // Writes the scene as it looks now to a PNG file at the design size; false with a reason when
    // it cannot.
    virtual bool saveScreenshot(Node* scene, const std::string& path, std::string& error) = 0;
    // The same at the view's frame size in pixels: what a window of that size shows. This base
    // writes the design-size picture.
    virtual bool saveFrameScreenshot(Node* scene, const std::string& path, std::string& error);

    // ---- off-screen drawing ----
    // Until endRenderTexture, what is visited lands in `target`'s texture, cleared to `clear`
    // first. Without a GPU only the clear happens: the texture's pixels take the colour.
    virtual void beginRenderTexture(RenderTexture& target, const Color4B& clear);
    virtual void endRenderTexture(RenderTexture& target);

    // ---- what nodes draw with (from their draw(); the null renderer ignores it all) ----
    virtual void drawQuads(const QuadDraw& draw);
    // The picture of a running transition at its progress. This base draws the outgoing scene,
    // then the incoming one.
    virtual void drawTransition(TransitionScene& transition, const AffineTransform& parentToWorld);

    // ---- programs ----
    // Compiles and links `program` now; false with the driver's message when that fails. Without
    // a GPU there is nothing to compile, so every program is accepted.
    virtual bool linkProgram(ShaderProgram& program, std::string& error);

private:
    static unsigned long nextSerial();

    unsigned long serial_ = nextSerial();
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
