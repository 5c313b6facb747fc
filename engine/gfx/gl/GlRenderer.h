// GlRenderer: the partial-redraw renderer (see PartialRedrawRenderer) drawing with OpenGL ES 2 (or
// desktop OpenGL 2.1) into the surface's screen, into render textures and into off-screen
// pictures. Nodes hand it quads; it transforms them on the CPU and batches consecutive quads of
// one texture and program into one draw call. The parts of its kept picture that changed are
// copied to the screen and presented (all of the picture where the surface cannot show a part
// alone). The design area (the director's window size) always covers the whole target.
#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/PartialRedrawRenderer.h"
#include "engine/gfx/gl/GlCanvas.h"
#include "engine/gfx/gl/GlPrograms.h"
#include "engine/gfx/gl/GlQuadBatch.h"
#include "engine/gfx/gl/GlSurface.h"
#include "engine/gfx/gl/GlTextures.h"

namespace engine {

class GlRenderer : public PartialRedrawRenderer {
public:
    // The surface's GL context must be current on this thread for the renderer's whole life.
    explicit GlRenderer(std::unique_ptr<GlSurface> surface);
    ~GlRenderer() override;

    bool linkProgram(ShaderProgram& program, std::string& error) override;

    GlSurface& getSurface() { return *surface_; }
    // Its copies of textures and programs (for tools that draw beside it).
    GlTextures& getTextures() { return textures_; }
    GlPrograms& getPrograms() { return programs_; }

private:
    int screenWidth() const override { return surface_->screenWidth(); }
    int screenHeight() const override { return surface_->screenHeight(); }
    bool keepScreenPicture(int width, int height, uintptr_t& canvas) override;
    uintptr_t screenCanvas() const override { return surface_->screenFramebuffer(); }
    // Copies the parts of the kept picture to the surface's screen and presents them.
    void present(const Parts& parts) override;
    void presentScreen() override { surface_->present(); }
    bool capturePicture(int width, int height, uintptr_t& canvas) override;
    std::vector<uint8_t> pixelsOf(const Target& picture) override;
    bool renderTextureCanvas(Texture2D& texture, uintptr_t& canvas) override;
    bool transitionCanvas(int scene, int width, int height, uintptr_t& canvas, unsigned& texture) override;

    void bindTarget(const Target& target) override;
    void clipTo(const PixelBox* part) override;
    void clearTarget(const Color4B& premultipliedColor) override;
    void drawQuad(unsigned texture, ShaderProgram* program, const QuadVertex (&corners)[4]) override {
        batch_.add(texture, program, corners);
    }
    void endRun() override { batch_.flush(); }

    unsigned textureFor(Texture2D& texture) override { return textures_.nameFor(texture); }
    unsigned whiteTexture() const override { return textures_.white(); }
    unsigned long stampOf(unsigned texture) const override { return textures_.stampOf(texture); }
    // A program that does not link draws with the standard program.
    bool resolveProgram(ShaderProgram*& program) override;
    void resetCounts() override { batch_.resetDrawCalls(); }
    FrameStats countedStats(float redrawnShare) const override { return frameStatsOf(batch_, redrawnShare); }

    // Declared first so the context outlives every GL object below.
    std::unique_ptr<GlSurface> surface_;
    GlTextures textures_;
    GlPrograms programs_;
    GlQuadBatch batch_;
    GlCanvas picture_;
    GlCanvas transitionScenes_[2];  // outgoing, incoming
    GlCanvas screen_;               // the screen's picture, kept between frames
};

}  // namespace engine
