#include "engine/gfx/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/core/Director.h"
#include "engine/gfx/Renderer.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height, int density) {
    return createAutoreleased<RenderTexture>(width, height, density);
}

bool RenderTexture::init(int width, int height, int density) {
    density = std::max(density, 1);
    const int limit = Texture2D::kMaxSide / density;
    if (width <= 0 || height <= 0 || width > limit || height > limit) return false;
    const int texelsWide = width * density;
    const int texelsHigh = height * density;
    std::vector<uint8_t> transparent(static_cast<size_t>(texelsWide) * static_cast<size_t>(texelsHigh) * 4,
                                     0);
    texture_.reset(Texture2D::createWithPixels(texelsWide, texelsHigh, std::move(transparent)));
    texture_->setDensity(density);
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
