#include "engine/gfx/RenderTexture.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/gfx/Renderer.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
        return false;
    std::vector<uint8_t> transparent(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    texture_.reset(Texture2D::createWithPixels(width, height, std::move(transparent)));
    setContentSize(texture_->getContentSize());
    return true;
}

void RenderTexture::beginWithClear(Renderer& renderer, const Color4B& clear) {
    clearColor_ = clear;
    renderer.beginRenderTexture(*this, clear);
}

void RenderTexture::end(Renderer& renderer) {
    renderer.endRenderTexture(*this);
    // A sprite anywhere may show the texture.
    Director::shared().setNeedsRedraw();
}

}  // namespace engine
