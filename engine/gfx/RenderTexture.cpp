#include "engine/gfx/RenderTexture.h"

#include <algorithm>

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
    // A target the GPU draws into needs no CPU pixels unless something asks for them.
    texture_.reset(Texture2D::createTransparent(texelsWide, texelsHigh));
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
