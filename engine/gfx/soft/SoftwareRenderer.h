// SoftwareRenderer: draws the node tree on the CPU (see Rasterizer.h) into the surface's screen,
// into render textures and into off-screen pictures, with the GL renderer's semantics where GL
// would only be a software rasteriser anyway (no driver to load). Frames are drawn into a picture
// of the screen it keeps, only over the parts where this frame's quads differ from the last
// frame's (see ScreenRecord, ScreenParts), and only those parts are presented (all of the picture
// for the first frame, after screenLost or a change of size). A frame that changed nothing
// presents nothing, and what an opaque full-screen cover hides is not drawn. Any off-screen
// drawing (render textures, transitions, screenshots) makes the next frame draw the whole screen.
// Colours are premultiplied as on the GPU; a program draws with its pixel shader (the standard
// stage without one), and every program links. Textures keep one copy each, so one renderer lives
// at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Renderer.h"
#include "engine/gfx/ScreenParts.h"
#include "engine/gfx/ScreenRecord.h"
#include "engine/gfx/soft/DrawCallCount.h"
#include "engine/gfx/soft/PixelImage.h"
#include "engine/gfx/soft/PixelSurface.h"
#include "engine/gfx/soft/SoftwareTextures.h"

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    explicit SoftwareRenderer(std::unique_ptr<PixelSurface> surface);
    ~SoftwareRenderer() override;

    // ---- Renderer ----
    void drawFrame(Node* scene) override;
    bool saveScreenshot(Node* scene, const std::string& path, std::string& error) override;
    bool saveFrameScreenshot(Node* scene, const std::string& path, std::string& error) override;
    // The render texture's picture is the renderer's copy: its Texture2D pixels are left alone.
    void beginRenderTexture(RenderTexture& target, const Color4B& clear) override;
    void endRenderTexture(RenderTexture& target) override;
    void drawQuads(const QuadDraw& draw) override;
    void drawTransition(TransitionScene& transition, const AffineTransform& parentToWorld) override;
    FrameStats getFrameStats() const override { return stats_; }
    void screenLost() override { screenShown_ = false; }

    // ---- pictures ----
    // The scene drawn off screen over `width` x `height` pixels: an autoreleased texture of
    // opaque pixels, rows from the top; nullptr for a side over Texture2D::kMaxSide.
    Texture2D* capture(Node* scene, int width, int height);
    PixelSurface& getSurface() { return *surface_; }

private:
    using Parts = std::vector<PixelBox>;

    struct Target {
        PixelImage* image = nullptr;
        Size area;              // design units spread over the image's pixels
        bool discard = false;   // a render texture with no pixels to draw into
        bool recorded = false;  // the screen's picture: quads are recorded, drawn at the frame's end
    };

    bool writePicture(Node* scene, const std::string& path, const Size& size, std::string& error);
    void pushTarget(const Target& target);
    void popTarget();
    Target pictureTarget(PixelImage& image) const;
    // The target cleared to opaque black with the scene drawn on it.
    void paint(Node* scene, const Target& target, const AffineTransform& parentToWorld);
    // What the frame recorded so far is drawn first, and the next frame draws the whole screen.
    void beginOffscreen();
    // Draws the recorded quads on the screen's picture, all or only over the parts where they
    // changed; drawing then goes straight to the picture for the rest of the frame. Returns the
    // parts drawn again.
    Parts drawRecorded(bool onlyChanged);
    // A quad to the frame's recording or straight onto the target. A recorded quad that hides
    // the whole screen under an opaque colour drops everything recorded before it.
    void emit(unsigned texture, ShaderProgram* program, const QuadVertex (&corners)[4]);
    // The quad rasterised on the current target inside `clip`.
    void draw(unsigned texture, ShaderProgram* program, const QuadVertex (&corners)[4],
              const PixelClip& clip);
    const PixelImage* imageOf(unsigned texture) const;
    ShaderProgram* drawable(ShaderProgram* program) const { return program ? program : standard_; }
    bool drawing() const { return !targets_.empty() && !targets_.back().discard; }

    std::unique_ptr<PixelSurface> surface_;
    SoftwareTextures textures_;
    PixelImage picture_;
    PixelImage transitionScenes_[2];  // outgoing, incoming
    unsigned transitionNames_[2] = {};
    PixelImage screen_;  // the screen's picture, kept between frames
    ScreenRecord record_;
    Parts redrawn_;  // the picture's pixels drawn again this frame
    std::vector<Target> targets_;
    ShaderProgram* standard_ = nullptr;
    DrawCallCount counts_;
    FrameStats stats_;
    // The surface shows the kept picture as it is: a frame that changed nothing presents nothing.
    bool screenShown_ = false;
};

}  // namespace engine
