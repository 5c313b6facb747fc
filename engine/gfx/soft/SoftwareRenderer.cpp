/*
 * Draws quads on the CPU into PixelImages: the screen, a captured picture, render textures and two
 * transition scenes. A clear is not carried out at once: clearTarget notes the image, clip and
 * colour, and the next quad may paint over that colour in a single pass. Whatever shows or reads
 * pixels, changes the clip or ends the run calls finishClear first, so a noted clear is never
 * overtaken.
 */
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

// A canvas is the image's address as an integer, so the image must stay where it is while the
// canvas is in use.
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
    finishClear();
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
    finishClear();
    return rowsFromTop(picture_.pixels.data(), picture.width, picture.height);
}

bool SoftwareRenderer::renderTextureCanvas(Texture2D& texture, uintptr_t& canvas) {
    PixelImage* image = textures_.targetFor(texture);
    // A texture without an image to draw into gives canvas 0 and false.
    canvas = image ? canvasOf(*image) : 0;
    return image != nullptr;
}

bool SoftwareRenderer::transitionCanvas(int scene, int width, int height, uintptr_t& canvas,
                                        unsigned& texture) {
    // scene must be 0 or 1, the two that imageOf looks through.
    transitionScenes_[scene].resize(width, height);
    canvas = canvasOf(transitionScenes_[scene]);
    texture = transitionNames_[scene];
    return true;
}

// ---- drawing ---------------------------------------------------------------------------------

void SoftwareRenderer::clipTo(const PixelBox* part) {
    // A noted clear is merged with a quad under clearClip_, which is right only while the clip
    // stays the same; without this call a later quad could be drawn under the old clip.
    finishClear();
    clipped_ = part != nullptr;
    if (part) clip_ = clipOf(*part);
}

void SoftwareRenderer::clearTarget(const Color4B& c) {
    // Only one clear can be noted at a time, and an earlier one may concern another image or clip,
    // so it is carried out before its fields are overwritten.
    finishClear();
    PixelImage& image = imageOfTarget();
    textures_.drawnInto(image);
    clearing_ = &image;
    clearClip_ = clipIn(image);
    clearColor_[0] = c.r;
    clearColor_[1] = c.g;
    clearColor_[2] = c.b;
    clearColor_[3] = c.a;
}

void SoftwareRenderer::finishClear() {
    if (!clearing_) return;
    raster::clear(*clearing_, clearClip_, clearColor_);
    clearing_ = nullptr;
}

void SoftwareRenderer::endRun() {
    finishClear();
    counts_.endRun();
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
    // Corners come in the target area's units: with an image 1280 pixels wide and an area 640 wide
    // the factor is 2, so x = 100 lands on pixel position 200.
    const float perUnitX = static_cast<float>(image.width) / target.area.width;
    const float perUnitY = static_cast<float>(image.height) / target.area.height;
    RasterVertex pixels[4];
    for (int c = 0; c < 4; ++c) {
        const QuadVertex& v = corners[c];
        pixels[c] = {v.x * perUnitX, v.y * perUnitY, v.r, v.g, v.b, v.a, v.u, v.v};
    }
    const PixelImage* source = imageOf(texture);
    const PixelShader shader = program ? program->getPixelShader() : nullptr;
    textures_.drawnInto(image);
    counts_.add(texture, program);
    // Merging needs a clear noted for this very image and the standard stage. The rasterizer then
    // accepts only a quad of one colour that covers the whole clip; when it refuses it has drawn
    // nothing, so the ordinary path below can still clear and then draw.
    if (clearing_ == &image && !shader &&
        raster::clearAndDrawQuad(image, clearClip_, clearColor_, source, pixels, &textures_.resamples())) {
        clearing_ = nullptr;
        return;
    }
    finishClear();
    raster::drawQuad(image, clipIn(image), source, shader, pixels, &textures_.resamples());
}

bool SoftwareRenderer::resolveProgram(ShaderProgram*& program) {
    // A null program becomes the standard one.
    if (!program) program = standard_;
    return true;
}

}  // namespace engine
