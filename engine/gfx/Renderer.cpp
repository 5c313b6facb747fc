/*
 * Base behaviour for renderers that override little: beginning a render texture fills its pixels
 * at once, and since quads are then dropped, that colour is what remains at the end.
 */
#include "engine/gfx/Renderer.h"

#include <atomic>

#include "engine/core/TransitionScene.h"
#include "engine/gfx/RenderTexture.h"

namespace engine {

Color4B displayedColor4B(const Node& node) {
    const Color3B color = node.getDisplayedColor();
    return {color.r, color.g, color.b, node.getDisplayedOpacity()};
}

void Renderer::beginRenderTexture(RenderTexture& target, const Color4B& clear) {
    target.getTexture()->fill(clear);
}

void Renderer::endRenderTexture(RenderTexture&) {}

bool Renderer::saveFrameScreenshot(Node* scene, const std::string& path, std::string& error) {
    return saveScreenshot(scene, path, error);
}

void Renderer::drawQuads(const QuadDraw&) {}

void Renderer::drawTransition(TransitionScene& transition, const AffineTransform& parentToWorld) {
    // The outgoing scene may be null, the incoming one must exist; visited last, it lands on top.
    if (Scene* out = transition.outScene()) out->visit(*this, parentToWorld);
    transition.inScene()->visit(*this, parentToWorld);
}

unsigned long Renderer::nextSerial() {
    static std::atomic<unsigned long> last{0};
    // Incrementing before returning makes the first serial 1, and the atomic keeps serials
    // distinct across threads.
    return ++last;
}

bool Renderer::linkProgram(ShaderProgram&, std::string&) {
    return true;
}

}  // namespace engine
