// PartialRedrawRenderer: the control flow every drawing backend shares. Frames are drawn into a
// picture of the screen the renderer keeps, only over the few parts where this frame's quads
// differ from the last frame's (see ScreenRecord, ScreenParts), and only those parts are
// presented (all of the picture for the first frame, after screenLost or a change of size). A
// frame that changed nothing presents nothing, and what an opaque full-screen cover hides is not
// drawn. Any off-screen drawing (render textures, transitions, screenshots) makes the next frame
// draw the whole screen. Colours are premultiplied by their alpha (see ShaderProgram.h).
// It owns the stack of targets, the frame's record, the parts drawn again and the figures; a
// backend (gfx/gl, gfx/soft) supplies its pictures and textures, clears, runs of quads and
// presenting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/QuadVertex.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/ScreenParts.h"
#include "engine/gfx/ScreenRecord.h"

namespace engine {

class PartialRedrawRenderer : public Renderer {
public:
    // ---- Renderer ----
    void drawFrame(Node* scene) override;
    bool saveScreenshot(Node* scene, const std::string& path, std::string& error) override;
    bool saveFrameScreenshot(Node* scene, const std::string& path, std::string& error) override;
    // The render texture's picture is the backend's copy: its Texture2D pixels are left alone.
    void beginRenderTexture(RenderTexture& target, const Color4B& clear) override;
    void endRenderTexture(RenderTexture& target) override;
    void drawQuads(const QuadDraw& draw) override;
    void drawTransition(TransitionScene& transition, const AffineTransform& parentToWorld) override;
    FrameStats getFrameStats() const override { return stats_; }
    void screenLost() override { screenShown_ = false; }

    // ---- pictures and figures ----
    // The scene drawn off screen over `width` x `height` pixels: an autoreleased texture of
    // opaque pixels, rows from the top; nullptr for a side outside 1..Texture2D::kMaxSide or one
    // the backend refuses.
    Texture2D* capture(Node* scene, int width, int height);
    // Draw calls made by the last frame (drawing the scene, not copying it to the screen) or
    // capture.
    unsigned getDrawCalls() const { return stats_.drawCalls; }

protected:
    using Parts = std::vector<PixelBox>;

    // A picture drawn into: the backend's handle of it (a framebuffer name, an image), its pixels
    // and the design units spread over them.
    struct Target {
        uintptr_t canvas = 0;
        int width = 0;
        int height = 0;
        Size area;
        bool discard = false;   // a render texture the backend cannot draw into
        bool recorded = false;  // the screen's picture: quads are recorded, drawn at the frame's end
    };

    // `pictureSource` names the backend in a screenshot's error ("the GPU").
    explicit PartialRedrawRenderer(const char* pictureSource) : pictureSource_(pictureSource) {}

    // A target over `width` x `height` pixels of `canvas` covering the design area.
    Target pictureTarget(uintptr_t canvas, int width, int height) const;
    void pushTarget(const Target& target);
    void popTarget();
    const Target& currentTarget() const { return targets_.back(); }

    // ---- the backend: pictures ----
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // The screen's picture kept between frames, made `width` x `height`; false when the backend
    // cannot keep one: that frame is then drawn whole, straight onto screenCanvas().
    virtual bool keepScreenPicture(int width, int height, uintptr_t& canvas) = 0;
    virtual uintptr_t screenCanvas() const { return 0; }
    // Shows `parts` of the kept picture (the whole picture as one part when it all changed).
    virtual void present(const Parts& parts) = 0;
    // Shows a frame drawn straight onto the screen.
    virtual void presentScreen() {}
    // A picture for capture; false when the backend refuses the size.
    virtual bool capturePicture(int width, int height, uintptr_t& canvas) = 0;
    // The captured picture's pixels, rows from the top.
    virtual std::vector<uint8_t> pixelsOf(const Target& picture) = 0;
    // What draws into the render texture; false when it cannot be drawn into.
    virtual bool renderTextureCanvas(Texture2D& texture, uintptr_t& canvas) = 0;
    // The picture of a transition's outgoing (0) or incoming (1) scene, `width` x `height`, and
    // the texture name sampling it; false when it cannot be made.
    virtual bool transitionCanvas(int scene, int width, int height, uintptr_t& canvas, unsigned& texture) = 0;

    // ---- the backend: drawing ----
    // Drawing goes into `target` from now on.
    virtual void bindTarget(const Target& target) = 0;
    // Clears and quads from now on only inside `part` (nullptr: all of the target).
    virtual void clipTo(const PixelBox* part) = 0;
    virtual void clearTarget(const Color4B& premultipliedColor) = 0;
    // One quad of the current run; a run is sent at endRun (or sooner).
    virtual void drawQuad(unsigned texture, ShaderProgram* program, const QuadVertex (&corners)[4]) = 0;
    virtual void endRun() = 0;

    // ---- the backend: textures, programs, figures ----
    // The name drawing the texture's current pixels (0: it has none); whiteTexture() is one
    // opaque white texel, what solid colours draw with.
    virtual unsigned textureFor(Texture2D& texture) = 0;
    virtual unsigned whiteTexture() const = 0;
    // Different after every new copy of a texture's pixels; 0 for names the backend keeps itself.
    virtual unsigned long stampOf(unsigned texture) const = 0;
    // The program a draw uses in place of `program` (nullptr asks for the standard one); false
    // when nothing can draw it.
    virtual bool resolveProgram(ShaderProgram*& program) = 0;
    virtual void resetCounts() = 0;
    virtual FrameStats countedStats(float redrawnShare) const = 0;

    // The position-texture-colour program; set by the backend.
    ShaderProgram* standard_ = nullptr;

private:
    bool writePicture(Node* scene, const std::string& path, const Size& size, std::string& error);
    // The target cleared to opaque black with the scene drawn on it.
    void paint(Node* scene, const Target& target, const AffineTransform& parentToWorld);
    // Off-screen drawing starts here: what the frame recorded so far is drawn first, and the
    // next frame draws the whole screen.
    void beginOffscreen();
    // Draws the recorded quads on the screen's picture, all or only over the parts where they
    // changed (see planRedraw); drawing then goes straight to the picture for the rest of the
    // frame. Returns the parts drawn again.
    Parts drawRecorded(bool onlyChanged);
    // A quad to the frame's recording or straight onto the target. A recorded quad that hides
    // the whole screen under an opaque colour drops everything recorded before it.
    void emit(unsigned texture, ShaderProgram* program, const QuadVertex (&corners)[4]);
    bool drawing() const { return !targets_.empty() && !targets_.back().discard; }

    const char* pictureSource_;
    ScreenRecord record_;
    Parts redrawn_;  // the picture's pixels drawn again this frame
    std::vector<Target> targets_;
    uintptr_t screenPicture_ = 0;  // the kept picture's canvas
    FrameStats stats_;
    // The screen shows the kept picture as it is: a frame that changed nothing presents nothing.
    bool screenShown_ = false;
};

}  // namespace engine
