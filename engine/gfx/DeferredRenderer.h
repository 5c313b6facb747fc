// DeferredRenderer: a renderer made only when something first needs the GPU (a picture, a render
// texture), for runs whose screen nobody sees. Until then nothing is drawn and every program is
// accepted, as without a GPU; programs are compiled when first drawn with. A headless run that
// takes no picture never loads the GL driver (tens of megabytes and a good part of start-up).
#pragma once

#include <functional>
#include <memory>

#include "engine/gfx/Renderer.h"

namespace engine {

class DeferredRenderer : public Renderer {
public:
    // `make` may give nullptr (no GPU here): the renderer then stays one that draws nothing.
    explicit DeferredRenderer(std::function<std::unique_ptr<Renderer>()> make) : make_(std::move(make)) {}

    // Whether the real renderer exists yet.
    bool isMade() const { return real_ != nullptr; }

    void drawFrame(Node* scene) override;
    bool saveScreenshot(Node* scene, const std::string& path, std::string& error) override;
    bool saveFrameScreenshot(Node* scene, const std::string& path, std::string& error) override;
    void beginRenderTexture(RenderTexture& target, const Color4B& clear) override;
    void endRenderTexture(RenderTexture& target) override;
    void drawQuads(const QuadDraw& draw) override;
    void drawTransition(TransitionScene& transition, const AffineTransform& parentToWorld) override;
    bool linkProgram(ShaderProgram& program, std::string& error) override;
    FrameStats getFrameStats() const override;
    void screenLost() override;

private:
    // The real renderer, made on the first call; nullptr when it cannot be made.
    Renderer* real();

    std::function<std::unique_ptr<Renderer>()> make_;
    std::unique_ptr<Renderer> real_;
    bool tried_ = false;
    NullRenderer none_;
};

}  // namespace engine
