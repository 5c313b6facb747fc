// GlRenderer: draws the node tree with OpenGL ES 2 (or desktop OpenGL 2.1) into the surface's
// screen, into render textures and into off-screen pictures. Nodes hand it quads; it transforms
// them on the CPU and batches consecutive quads of one texture and program into one draw call.
// Frames are drawn into a picture of the screen the renderer keeps, and only over the few parts
// where this frame's quads differ from the last frame's (see ScreenRecord, ScreenParts); those parts are then
// copied to the screen and presented (all of it where the surface cannot show a part alone). A
// frame that changed nothing presents nothing, and what an opaque full-screen cover hides is not
// drawn. Any off-screen drawing (render textures, transitions, screenshots) makes the next frame
// draw the whole screen.
// Every colour on the GPU is premultiplied by its alpha (see ShaderProgram.h). The design area
// (the director's window size) always covers the whole target. Textures and programs keep one GPU
// copy each, so one renderer lives at a time.
#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Renderer.h"
#include "engine/gfx/ScreenParts.h"
#include "engine/gfx/ScreenRecord.h"
#include "engine/gfx/gl/GlCanvas.h"
#include "engine/gfx/gl/GlPrograms.h"
#include "engine/gfx/gl/GlQuadBatch.h"
#include "engine/gfx/gl/GlSurface.h"
#include "engine/gfx/gl/GlTextures.h"

namespace engine {

class GlRenderer : public Renderer {
public:
    // The surface's GL context must be current on this thread for the renderer's whole life.
    explicit GlRenderer(std::unique_ptr<GlSurface> surface);
    ~GlRenderer() override;

    // ---- Renderer ----
    void drawFrame(Node* scene) override;
    bool saveScreenshot(Node* scene, const std::string& path, std::string& error) override;
    bool saveFrameScreenshot(Node* scene, const std::string& path, std::string& error) override;
    // The render texture's own picture is only on the GPU: its Texture2D pixels are left alone.
    void beginRenderTexture(RenderTexture& target, const Color4B& clear) override;
    void endRenderTexture(RenderTexture& target) override;
    void drawQuads(const QuadDraw& draw) override;
    void drawTransition(TransitionScene& transition, const AffineTransform& parentToWorld) override;
    bool linkProgram(ShaderProgram& program, std::string& error) override;
    FrameStats getFrameStats() const override { return stats_; }
    void screenLost() override { screenShown_ = false; }

    // ---- pictures and figures ----
    // The scene drawn off screen over `width` x `height` pixels and read back: an autoreleased
    // texture of opaque pixels, rows from the top; nullptr when the driver refuses that size.
    Texture2D* capture(Node* scene, int width, int height);
    // Draw calls made by the last frame (drawing the scene, not copying it to the screen) or
    // capture.
    unsigned getDrawCalls() const { return stats_.drawCalls; }
    GlSurface& getSurface() { return *surface_; }
    // Its copies of textures and programs (for tools that draw beside it).
    GlTextures& getTextures() { return textures_; }
    GlPrograms& getPrograms() { return programs_; }

private:
    // The scene over `size` pixels (rounded down) written as a PNG.
    bool writePicture(Node* scene, const std::string& path, const Size& size, std::string& error);

    struct Target {
        GLuint framebuffer = 0;
        int width = 0;
        int height = 0;
        Size area;              // design units spread over the pixels
        bool discard = false;   // a render texture the driver would not draw into
        bool recorded = false;  // the screen's picture: quads are recorded, drawn at the frame's end
    };

    void pushTarget(const Target& target);
    void popTarget();
    void bind(const Target& target);
    // The target cleared to opaque black with the scene drawn on it.
    void paint(Node* scene, const Target& target, const AffineTransform& parentToWorld);
    // Makes the screen's picture `width` x `height` pixels; false when the driver refuses it.
    bool keepPicture(int width, int height);
    // Off-screen drawing (render textures, transitions, screenshots) starts here: what the frame
    // recorded so far is drawn first, and the next frame draws the whole screen.
    void beginOffscreen();
    using Parts = std::vector<PixelBox>;
    // Draws the recorded quads on the screen's picture, all or only over the parts where they
    // changed (see planRedraw); drawing then goes straight to the picture for the rest of the
    // frame. Returns the parts drawn again.
    Parts drawRecorded(bool onlyChanged);
    // Copies `parts` of the screen's picture to the surface's screen and presents them (all of
    // the picture where the surface cannot show a part).
    void show(const Target& screen, const Parts& parts);
    // A quad to the frame's recording or to the batch. A recorded quad that hides the whole
    // screen under an opaque colour drops everything recorded before it: nothing beneath shows.
    void emit(GLuint texture, ShaderProgram* program, const QuadVertex (&corners)[4]);
    bool hidesScreen(GLuint texture, ShaderProgram* program, const QuadVertex (&corners)[4]) const;
    Target pictureTarget(GLuint framebuffer, int width, int height) const;
    // `program` when it links, else the standard program (nullptr if even that does not link).
    ShaderProgram* drawable(ShaderProgram* program);
    bool drawing() const { return !targets_.empty() && !targets_.back().discard; }

    // Declared first so the context outlives every GL object below.
    std::unique_ptr<GlSurface> surface_;
    GlTextures textures_;
    GlPrograms programs_;
    GlQuadBatch batch_;
    GlCanvas picture_;
    GlCanvas transitionScenes_[2];  // outgoing, incoming
    GlCanvas screen_;               // the screen's picture, kept between frames
    ScreenRecord record_;
    Parts redrawn_;  // the picture's pixels drawn again this frame
    std::vector<Target> targets_;
    ShaderProgram* standard_ = nullptr;
    FrameStats stats_;
    // The window shows the kept picture as it is: a frame that changed nothing presents nothing.
    bool screenShown_ = false;
};

}  // namespace engine
