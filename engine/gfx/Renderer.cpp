#include "engine/gfx/Renderer.h"

#include "engine/gfx/RenderTexture.h"

namespace engine {

void Renderer::beginRenderTexture(RenderTexture& target, const Color4B& clear) {
    target.getTexture()->fill(clear);
}

void Renderer::endRenderTexture(RenderTexture&) {}

}  // namespace engine
