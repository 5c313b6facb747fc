/*
 * Draws through a stack of targets: pushTarget() and popTarget() flush the batch and bind
 * framebuffer, viewport and projection, and quads go to whatever is on top. In a normal frame the
 * top is the kept picture with its recorded flag set, so emit() only stores quads until
 * drawRecorded() draws them. The first off-screen drawing inside a frame ends the recording
 * through beginOffscreen(), and the rest of that frame is drawn directly. show() then copies the
 * picture to the surface.
 */
#include "engine/gfx/gl/GlRenderer.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/TransitionScene.h"
#include "engine/gfx/Premultiply.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/ScreenshotFile.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/TransitionPicture.h"
#include "engine/io/Log.h"

namespace engine {

// surface_ is declared first and so is set before programs_ asks it for the kind of GL; the
// parameter is already empty by then. If the standard program does not link, standard_ stays null
// and drawFrame() paints straight to the screen without a kept picture.
GlRenderer::GlRenderer(std::unique_ptr<GlSurface> surface)
    : surface_(std::move(surface)), programs_(surface_->isDesktopGl()), batch_(programs_) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Source colours already carry their alpha: half-transparent red (0.5, 0, 0, 0.5) over white
    // gives 0.5 + 1 x 0.5 = 1 for red and 0.5 for green and blue.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ShaderProgram* standard = ShaderCache::shared().getProgram(ShaderCache::kPositionTextureColor);
    if (standard && standard->link(*this)) standard_ = standard;
}

GlRenderer::~GlRenderer() = default;

// ---- targets ---------------------------------------------------------------------------------

void GlRenderer::bind(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // Orthographic: the design area onto the whole target, y up.
    float projection[16] = {};
    // Scaling by 2 / width and shifting by -1 maps x = 0 to -1 and x = width to 1: at a width of
    // 480, x = 240 lands on 0. An empty area would divide by zero, so pictureTarget() replaces one
    // with the pixel size.
    projection[0] = 2 / target.area.width;
    projection[5] = 2 / target.area.height;
    projection[10] = -1;
    projection[12] = -1;
    projection[13] = -1;
    projection[15] = 1;
    batch_.setProjection(projection);
}

void GlRenderer::pushTarget(const Target& target) {
    // Collected quads belong to the target beneath. bind() changes the framebuffer before
    // setProjection() flushes, so without this flush they would land in the new target.
    batch_.flush();
    targets_.push_back(target);
    // The target may be a copy of the recorded screen target, as in drawTransition(), yet its
    // quads must be drawn at once. drawFrame() sets the flag itself after its push.
    targets_.back().recorded = false;
    if (!target.discard) bind(target);
}

void GlRenderer::popTarget() {
    if (targets_.empty()) return;
    batch_.flush();
    targets_.pop_back();
    if (!targets_.empty() && !targets_.back().discard) bind(targets_.back());
}

GlRenderer::Target GlRenderer::pictureTarget(GLuint framebuffer, int width, int height) const {
    Size area = Director::shared().getWinSize();
    if (area.width <= 0 || area.height <= 0)
        area = Size(static_cast<float>(width), static_cast<float>(height));
    return Target{framebuffer, width, height, area, false};
}

void GlRenderer::beginOffscreen() {
    // Recorded quads go out first, so they stay beneath what follows and are drawn before a
    // texture they use is drawn over.
    if (!targets_.empty() && targets_.back().recorded) drawRecorded(false);
    // Drawn straight onto the picture from here on: all of it counts as drawn again.
    if (!targets_.empty() && targets_.back().framebuffer == screen_.framebuffer())
        redrawn_ = {PixelBox{0, 0, targets_.back().width, targets_.back().height}};
    record_.forget();
}

void GlRenderer::paint(Node* scene, const Target& target, const AffineTransform& parentToWorld) {
    beginOffscreen();
    pushTarget(target);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scene) scene->visit(*this, parentToWorld);
    popTarget();
}

// ---- frames and pictures ---------------------------------------------------------------------

void GlRenderer::drawFrame(Node* scene) {
    batch_.resetDrawCalls();
    const int width = surface_->screenWidth();
    const int height = surface_->screenHeight();
    if (width <= 0 || height <= 0) return;
    const Target screen = pictureTarget(surface_->screenFramebuffer(), width, height);
    if (!standard_ || !keepPicture(width, height)) {
        // With no picture to keep, every frame draws the whole screen.
        paint(scene, screen, AffineTransform::identity());
        stats_ = frameStatsOf(batch_, 1);
        surface_->present();
        return;
    }
    Target picture = screen;
    picture.framebuffer = screen_.framebuffer();
    // The debug setting that draws every frame draws all of it, as a renderer without a picture
    // would.
    if (Director::shared().isDrawEveryFrame()) record_.forget();
    record_.begin(width, height, screen.area);
    pushTarget(picture);
    targets_.back().recorded = true;
    redrawn_.clear();
    if (scene) scene->visit(*this, AffineTransform::identity());
    // A flag still set means no off-screen drawing cut in. Otherwise beginOffscreen() has already
    // drawn the recorded quads and set redrawn_ to the whole picture.
    if (targets_.back().recorded) redrawn_ = drawRecorded(true);
    popTarget();
    // Taken after popTarget() has flushed the last quads and before show(), whose copies would
    // count as draw calls.
    stats_ = frameStatsOf(batch_, shareOf(redrawn_, PixelGrid{width, height, screen.area}));
    // The window still shows this very picture.
    if (redrawn_.empty() && screenShown_) return;
    show(screen, screenShown_ ? redrawn_ : Parts{PixelBox{0, 0, width, height}});
}

bool GlRenderer::keepPicture(int width, int height) {
    const bool fresh = screen_.width() != width || screen_.height() != height;
    if (!screen_.resize(width, height)) return false;
    if (fresh) {
        // Copied to the screen pixel for pixel.
        glBindTexture(GL_TEXTURE_2D, screen_.texture());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return true;
}

GlRenderer::Parts GlRenderer::drawRecorded(bool onlyChanged) {
    Target& picture = targets_.back();
    picture.recorded = false;
    const Redraw redraw =
        planRedraw(record_, PixelGrid{picture.width, picture.height, picture.area}, onlyChanged);
    // With no changed part the loop does not run, and the empty result lets drawFrame() skip
    // presenting.
    for (const PixelBox& part : redraw.parts) {
        if (!redraw.whole) {
            glEnable(GL_SCISSOR_TEST);
            // The scissor also bounds glClear, so pixels outside the part keep the last frame's
            // picture. A box from left 10, bottom 5 to right 30, top 25 gives a 20 x 20 rectangle
            // at (10, 5).
            glScissor(part.left, part.bottom, part.right - part.left, part.top - part.bottom);
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const std::vector<ScreenRecord::Quad>& quads = record_.quads();
        for (size_t i = 0; i < quads.size(); ++i) {
            // Quads keep their recorded order, since later ones blend over earlier ones. One that
            // reaches two parts is sent for both.
            if (redraw.reaches(i, part)) batch_.add(quads[i].texture, quads[i].program, quads[i].corners);
        }
        batch_.flush();
    }
    glDisable(GL_SCISSOR_TEST);
    return redraw.parts;
}

void GlRenderer::show(const Target& screen, const Parts& parts) {
    pushTarget(screen);
    // Only the parts that changed are copied and shown where the window can show a part; the rest
    // of the window keeps what it shows.
    const PixelBox whole{0, 0, screen.width, screen.height};
    const bool partly = surface_->canPresentPart() && !(parts.size() == 1 && parts[0] == whole);
    const Size& area = screen.area;
    const Color4B white{255, 255, 255, 255};
    // The picture's rows run from the bottom, as the screen's do.
    const QuadVertex corners[4] = {
        quadVertex({0, 0}, {0, 0}, white),
        quadVertex({area.width, 0}, {1, 0}, white),
        quadVertex({0, area.height}, {0, 1}, white),
        quadVertex({area.width, area.height}, {1, 1}, white),
    };
    // The copy must replace the screen's pixels; with blending on, a picture pixel with alpha
    // below 255 would let the old screen show through.
    glDisable(GL_BLEND);
    for (const PixelBox& part : partly ? parts : Parts{whole}) {
        if (partly) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(part.left, part.bottom, part.right - part.left, part.top - part.bottom);
        }
        // The full-size quad is sent for each part and the scissor cuts it, so texels still match
        // pixels one to one.
        batch_.add(screen_.texture(), standard_, corners);
        batch_.flush();
    }
    glEnable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    popTarget();
    if (partly) {
        for (const PixelBox& part : parts)
            surface_->presentPart(part.left, part.bottom, part.right - part.left, part.top - part.bottom);
    } else {
        surface_->present();
    }
    screenShown_ = true;
}

Texture2D* GlRenderer::capture(Node* scene, int width, int height) {
    batch_.resetDrawCalls();
    stats_ = FrameStats();
    if (width > Texture2D::kMaxSide || height > Texture2D::kMaxSide || !picture_.resize(width, height))
        return nullptr;
    paint(scene, pictureTarget(picture_.framebuffer(), width, height), AffineTransform::identity());
    stats_ = frameStatsOf(batch_, 1);
    // Four bytes a pixel: a picture of 100 x 50 has rows of 400 bytes and 20,000 bytes in all.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // paint() has popped its target and may have bound the one beneath, so the picture is bound
    // again for reading.
    glBindFramebuffer(GL_FRAMEBUFFER, picture_.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    return Texture2D::createWithPixels(width, height, rowsFromTop(bottomUp.data(), width, height));
}

bool GlRenderer::saveScreenshot(Node* scene, const std::string& path, std::string& error) {
    return writePicture(scene, path, Director::shared().getWinSize(), error);
}

bool GlRenderer::saveFrameScreenshot(Node* scene, const std::string& path, std::string& error) {
    return writePicture(scene, path, Director::shared().getFrameSize(), error);
}

bool GlRenderer::writePicture(Node* scene, const std::string& path, const Size& size, std::string& error) {
    return writeScreenshot(
        size, path, "the GPU", [&](int width, int height) { return capture(scene, width, height); }, error);
}

// ---- render textures -------------------------------------------------------------------------

void GlRenderer::beginRenderTexture(RenderTexture& target, const Color4B& clear) {
    beginOffscreen();
    Texture2D& texture = *target.getTexture();
    const GLuint framebuffer = textures_.framebufferFor(texture);
    const Size size = texture.getContentSize();
    // Pushed even without a framebuffer, so endRenderTexture() has a target to pop; drawing() is
    // then false and quads sent between the two calls are dropped.
    pushTarget(Target{framebuffer, texture.getPixelsWide(), texture.getPixelsHigh(), size, framebuffer == 0});
    // Nothing new was bound in this case, so clearing now would wipe the target beneath.
    if (framebuffer == 0) return;
    const Color4B c = premultiplied(clear);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::endRenderTexture(RenderTexture&) {
    popTarget();
}

// ---- drawing ---------------------------------------------------------------------------------

ShaderProgram* GlRenderer::drawable(ShaderProgram* program) {
    if (!program || program == standard_) return standard_;
    switch (programs_.stateOf(*program)) {
        case GlPrograms::State::Linked:
            return program;
        case GlPrograms::State::Unlinked:
            return program->link(*this) ? program : standard_;
        case GlPrograms::State::Failed:
            break;
    }
    return standard_;
}

void GlRenderer::drawQuads(const QuadDraw& draw) {
    if (!drawing() || draw.count == 0) return;
    const GLuint texture = draw.texture ? textures_.nameFor(*draw.texture) : textures_.white();
    ShaderProgram* program = drawable(draw.program);
    if (texture == 0 || !program) return;
    const Color4B color = premultiplied(draw.color);
    for (size_t i = 0; i < draw.count; ++i) {
        QuadVertex corners[4];
        cornersOf(draw, i, color, corners);
        emit(texture, program, corners);
    }
}

bool GlRenderer::hidesScreen(GLuint texture, ShaderProgram* program, const QuadVertex (&corners)[4]) const {
    // Only the plain white texture with the standard program qualifies, because a picture or a
    // custom shader could leave see-through pixels that the corners do not reveal.
    return texture == textures_.white() && program == standard_ &&
           coversScreen(corners, targets_.back().area);
}

void GlRenderer::emit(GLuint texture, ShaderProgram* program, const QuadVertex (&corners)[4]) {
    if (!targets_.back().recorded) {
        batch_.add(texture, program, corners);
        return;
    }
    // Done before this quad is added, so the cover itself stays in the recording.
    if (hidesScreen(texture, program, corners)) record_.dropQuads();
    ScreenRecord::Quad quad;
    quad.texture = texture;
    // The stamps let a changed texture or program differ even where the name or pointer is the
    // same.
    quad.textureStamp = textures_.stampOf(texture);
    quad.program = program;
    quad.programStamp = program->getStamp();
    std::copy(std::begin(corners), std::end(corners), quad.corners);
    record_.add(quad);
}

void GlRenderer::drawTransition(TransitionScene& transition, const AffineTransform& parentToWorld) {
    if (!drawing() || !standard_) return;
    // A copy, since paint() pushes onto targets_ and may move its elements.
    const Target screen = targets_.back();
    const std::vector<TransitionPiece> pieces =
        transitionPicture(transition.kind(), transition.progress(), screen.area);
    Scene* const scenes[2] = {transition.outScene(), transition.inScene()};
    bool painted[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        // A scene that no piece shows, that is missing or whose canvas is refused is not painted;
        // pieces that need it come out black below.
        if (!showsScene(pieces, i) || !scenes[i] || !transitionScenes_[i].resize(screen.width, screen.height))
            continue;
        Target target = screen;
        target.framebuffer = transitionScenes_[i].framebuffer();
        paint(scenes[i], target, parentToWorld);
        painted[i] = true;
    }
    for (const TransitionPiece& piece : pieces) {
        const int index = sceneOf(piece);
        const bool black = index < 0 || !painted[index];
        const GLuint texture = black ? textures_.white() : transitionScenes_[index].texture();
        QuadVertex corners[4];
        cornersOf(piece, black, corners);
        // If neither scene was painted, recording may still be on and the pieces join it; after a
        // paint() they go straight to the batch.
        emit(texture, standard_, corners);
    }
}

bool GlRenderer::linkProgram(ShaderProgram& program, std::string& error) {
    return programs_.link(program, error);
}

}  // namespace engine
