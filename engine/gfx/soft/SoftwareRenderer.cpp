#include "engine/gfx/soft/SoftwareRenderer.h"

#include "engine/gfx/ScreenshotFile.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/soft/Rasterizer.h"

namespace engine {
namespace {

PixelClip clipOf(const PixelBox& box) {
    return {box.left, box.bottom, box.right, box.top};
}

PixelClip wholeOf(const PixelImage& image) {
    return {0, 0, image.width, image.height};
}

uintptr_t canvasOf(PixelImage& image) {
    return reinterpret_cast<uintptr_t>(&image);
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(std::unique_ptr<PixelSurface> surface)
    : PartialRedrawRenderer("the software renderer"), surface_(std::move(surface)) {
    for (unsigned& name : transitionNames_) name = textures_.reserveName();
    standard_ = ShaderCache::shared().getProgram(ShaderCache::kPositionTextureColor);
}

SoftwareRenderer::~SoftwareRenderer() = default;

// ---- pictures --------------------------------------------------------------------------------

bool SoftwareRenderer::keepScreenPicture(int width, int height, uintptr_t& canvas) {
    if (screen_.width != width || screen_.height != height) screen_.resize(width, height);
    canvas = canvasOf(screen_);
    return true;
}

void SoftwareRenderer::present(const Parts& parts) {
    std::vector<PixelClip> clips;
    for (const PixelBox& part : parts) clips.push_back(clipOf(part));
    surface_->present(screen_, clips);
}

bool SoftwareRenderer::capturePicture(int width, int height, uintptr_t& canvas) {
    picture_.resize(width, height);
    canvas = canvasOf(picture_);
    return true;
}

std::vector<uint8_t> SoftwareRenderer::pixelsOf(const Target& picture) {
    return rowsFromTop(picture_.pixels.data(), picture.width, picture.height);
}

bool SoftwareRenderer::renderTextureCanvas(Texture2D& texture, uintptr_t& canvas) {
    PixelImage* image = textures_.targetFor(texture);
    canvas = image ? canvasOf(*image) : 0;
    return image != nullptr;
}

bool SoftwareRenderer::transitionCanvas(int scene, int width, int height, uintptr_t& canvas,
                                        unsigned& texture) {
    transitionScenes_[scene].resize(width, height);
    canvas = canvasOf(transitionScenes_[scene]);
    texture = transitionNames_[scene];
    return true;
}

// ---- drawing ---------------------------------------------------------------------------------

void SoftwareRenderer::clipTo(const PixelBox* part) {
    clipped_ = part != nullptr;
    if (part) clip_ = clipOf(*part);
}

void SoftwareRenderer::clearTarget(const Color4B& c) {
    PixelImage& image = imageOfTarget();
    textures_.resamples().forget(image);
    raster::clear(image, clipped_ ? clip_ : wholeOf(image), {c.r, c.g, c.b, c.a});
}

const PixelImage* SoftwareRenderer::imageOf(unsigned texture) const {
    for (int i = 0; i < 2; ++i) {
        if (texture == transitionNames_[i]) return &transitionScenes_[i];
    }
    return textures_.imageOf(texture);
}

void SoftwareRenderer::drawQuad(unsigned texture, ShaderProgram* program, const QuadVertex (&corners)[4]) {
    const Target& target = currentTarget();
    PixelImage& image = imageOfTarget();
    const float perUnitX = static_cast<float>(image.width) / target.area.width;
    const float perUnitY = static_cast<float>(image.height) / target.area.height;
    RasterVertex pixels[4];
    for (int c = 0; c < 4; ++c) {
        const QuadVertex& v = corners[c];
        pixels[c] = {v.x * perUnitX, v.y * perUnitY, v.r, v.g, v.b, v.a, v.u, v.v};
    }
    textures_.resamples().forget(image);
    raster::drawQuad(image, clipped_ ? clip_ : wholeOf(image), imageOf(texture),
                     program ? program->getPixelShader() : nullptr, pixels, &textures_.resamples());
    counts_.add(texture, program);
}

bool SoftwareRenderer::resolveProgram(ShaderProgram*& program) {
    if (!program) program = standard_;
    return true;
}

}  // namespace engine
