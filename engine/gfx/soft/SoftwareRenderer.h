// SoftwareRenderer: the partial-redraw renderer (see PartialRedrawRenderer) drawing on the CPU
// (see Rasterizer.h) into the surface's screen, into render textures and into off-screen pictures,
// with the GL renderer's semantics where GL would only be a software rasteriser anyway (no driver
// to load). Only the parts of its kept picture that changed are presented. A program draws with
// its pixel shader (the standard stage without one), and every program links.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/PartialRedrawRenderer.h"
#include "engine/gfx/soft/DrawCallCount.h"
#include "engine/gfx/soft/PixelImage.h"
#include "engine/gfx/soft/PixelSurface.h"
#include "engine/gfx/soft/SoftwareTextures.h"

namespace engine {

class SoftwareRenderer : public PartialRedrawRenderer {
public:
    explicit SoftwareRenderer(std::unique_ptr<PixelSurface> surface);
    ~SoftwareRenderer() override;

    PixelSurface& getSurface() { return *surface_; }

private:
    int screenWidth() const override { return surface_->screenWidth(); }
    int screenHeight() const override { return surface_->screenHeight(); }
    bool keepScreenPicture(int width, int height, uintptr_t& canvas) override;
    void present(const Parts& parts) override;
    bool capturePicture(int width, int height, uintptr_t& canvas) override;
    std::vector<uint8_t> pixelsOf(const Target& picture) override;
    bool renderTextureCanvas(Texture2D& texture, uintptr_t& canvas) override;
    bool transitionCanvas(int scene, int width, int height, uintptr_t& canvas, unsigned& texture) override;

    void bindTarget(const Target&) override { finishClear(); }
    void clipTo(const PixelBox* part) override;
    void clearTarget(const Color4B& premultipliedColor) override;
    void drawQuad(unsigned texture, ShaderProgram* program, const QuadVertex (&corners)[4]) override;
    void endRun() override;

    unsigned textureFor(Texture2D& texture) override { return textures_.nameFor(texture); }
    unsigned whiteTexture() const override { return SoftwareTextures::white(); }
    unsigned long stampOf(unsigned texture) const override { return textures_.stampOf(texture); }
    bool resolveProgram(ShaderProgram*& program) override;
    void resetCounts() override { counts_.reset(); }
    FrameStats countedStats(float redrawnShare) const override { return frameStatsOf(counts_, redrawnShare); }

    PixelImage& imageOfTarget() const { return *reinterpret_cast<PixelImage*>(currentTarget().canvas); }
    const PixelImage* imageOf(unsigned texture) const;
    PixelClip clipIn(const PixelImage& image) const {
        return clipped_ ? clip_ : PixelClip{0, 0, image.width, image.height};
    }
    // A clear waits for the first quad: when that one covers all of it, the two go in one pass
    // (see raster::clearAndDrawQuad). Anything else that follows clears first.
    void finishClear();

    std::unique_ptr<PixelSurface> surface_;
    SoftwareTextures textures_;
    PixelImage picture_;
    PixelImage transitionScenes_[2];  // outgoing, incoming
    unsigned transitionNames_[2] = {};
    PixelImage screen_;  // the screen's picture, kept between frames
    bool clipped_ = false;
    PixelClip clip_;
    PixelImage* clearing_ = nullptr;  // the target with a clear waiting
    PixelClip clearClip_;
    uint8_t clearColor_[4] = {};
    DrawCallCount counts_;
};

}  // namespace engine
