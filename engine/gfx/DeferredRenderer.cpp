/*
 * Forwards renderer calls to a real renderer that is built on demand. The two screenshot calls and
 * beginRenderTexture go through real(), which runs the factory the first time; the other calls
 * only look at real_, so they use the renderer once it exists but never cause it to be made.
 */
#include "engine/gfx/DeferredRenderer.h"

namespace engine {

Renderer* DeferredRenderer::real() {
    // The flag is set whatever the factory returns, so a nullptr is remembered and make_ runs at
    // most once.
    if (!tried_) {
        tried_ = true;
        real_ = make_();
    }
    return real_.get();
}

void DeferredRenderer::drawFrame(Node* scene) {
    // Frames go to a screen nobody sees: they wait for a renderer something else asked for.
    if (real_) real_->drawFrame(scene);
}

bool DeferredRenderer::saveScreenshot(Node* scene, const std::string& path, std::string& error) {
    Renderer* renderer = real();
    return renderer ? renderer->saveScreenshot(scene, path, error) : none_.saveScreenshot(scene, path, error);
}

bool DeferredRenderer::saveFrameScreenshot(Node* scene, const std::string& path, std::string& error) {
    Renderer* renderer = real();
    return renderer ? renderer->saveFrameScreenshot(scene, path, error)
                    : none_.saveFrameScreenshot(scene, path, error);
}

void DeferredRenderer::beginRenderTexture(RenderTexture& target, const Color4B& clear) {
    if (Renderer* renderer = real()) {
        renderer->beginRenderTexture(target, clear);
    } else {
        Renderer::beginRenderTexture(target, clear);
    }
}

void DeferredRenderer::endRenderTexture(RenderTexture& target) {
    // The matching begin has already tried to make the renderer, so real_ is null here only when
    // that gave nothing.
    if (real_) real_->endRenderTexture(target);
}

void DeferredRenderer::drawQuads(const QuadDraw& draw) {
    if (real_) real_->drawQuads(draw);
}

void DeferredRenderer::drawTransition(TransitionScene& transition, const AffineTransform& parentToWorld) {
    if (real_) real_->drawTransition(transition, parentToWorld);
}

bool DeferredRenderer::linkProgram(ShaderProgram& program, std::string& error) {
    return real_ ? real_->linkProgram(program, error) : Renderer::linkProgram(program, error);
}

FrameStats DeferredRenderer::getFrameStats() const {
    return real_ ? real_->getFrameStats() : FrameStats();
}

void DeferredRenderer::screenLost() {
    if (real_) real_->screenLost();
}

}  // namespace engine
