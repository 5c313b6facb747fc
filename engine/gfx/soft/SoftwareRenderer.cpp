/*
 * Draws node trees on the CPU through a stack of targets, the top one taking the quads. In a
 * frame, drawFrame visits the scene with the screen's picture as a recorded target, so emit only
 * notes the quads; drawRecorded then clears and fills the parts that changed, and those go to the
 * surface. Work on another picture passes through beginOffscreen first, which draws what is
 * recorded so far and turns the rest of the frame to direct drawing. Captures, render textures and
 * transition scenes push a target of their own, which has to be popped again.
 */
#include "engine/gfx/soft/SoftwareRenderer.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/TransitionScene.h"
#include "engine/gfx/Premultiply.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/ScreenshotFile.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/TransitionPicture.h"
#include "engine/gfx/soft/Rasterizer.h"

namespace engine {
namespace {

constexpr uint8_t kOpaqueBlack[4] = {0, 0, 0, 255};

PixelClip clipOf(const PixelBox& box) {
    return {box.left, box.bottom, box.right, box.top};
}

// Right and top are one past the last pixel: a 320 x 240 picture gives 0, 0, 320, 240.
PixelClip wholeOf(const PixelImage& image) {
    return {0, 0, image.width, image.height};
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(std::unique_ptr<PixelSurface> surface) : surface_(std::move(surface)) {
    // Taken from the counter that names textures, so they never match one: white() is 1, these
    // become 2 and 3, and the first texture gets 4.
    for (unsigned& name : transitionNames_) name = textures_.reserveName();
    standard_ = ShaderCache::shared().getProgram(ShaderCache::kPositionTextureColor);
}

SoftwareRenderer::~SoftwareRenderer() = default;

// ---- targets ---------------------------------------------------------------------------------

void SoftwareRenderer::pushTarget(const Target& target) {
    counts_.endRun();
    targets_.push_back(target);
    targets_.back().recorded = false;
}

void SoftwareRenderer::popTarget() {
    if (targets_.empty()) return;
    counts_.endRun();
    targets_.pop_back();
}

SoftwareRenderer::Target SoftwareRenderer::pictureTarget(PixelImage& image) const {
    Size area = Director::shared().getWinSize();
    if (area.width <= 0 || area.height <= 0)
        area = Size(static_cast<float>(image.width), static_cast<float>(image.height));
    return Target{&image, area, false, false};
}

void SoftwareRenderer::beginOffscreen() {
    // Runs before the new target is pushed, while the top is still the picture with the recording.
    // A recorded quad names its texture and holds no pixels, so it must be drawn before the
    // off-screen work can change them.
    if (!targets_.empty() && targets_.back().recorded) drawRecorded(false);
    // Drawn straight onto the picture from here on: all of it counts as drawn again.
    if (!targets_.empty() && targets_.back().image == &screen_)
        redrawn_ = {PixelBox{0, 0, screen_.width, screen_.height}};
    // Drawing into a render texture leaves its stamp as it was, so comparing quads would miss the
    // change; with the record forgotten the next frame starts afresh.
    record_.forget();
}

void SoftwareRenderer::paint(Node* scene, const Target& target, const AffineTransform& parentToWorld) {
    beginOffscreen();
    pushTarget(target);
    raster::clear(*target.image, wholeOf(*target.image), kOpaqueBlack);
    if (scene) scene->visit(*this, parentToWorld);
    popTarget();
}

// ---- frames and pictures ---------------------------------------------------------------------

void SoftwareRenderer::drawFrame(Node* scene) {
    counts_.reset();
    const int width = surface_->screenWidth();
    const int height = surface_->screenHeight();
    if (width <= 0 || height <= 0) return;
    if (screen_.width != width || screen_.height != height) screen_.resize(width, height);
    const Target picture = pictureTarget(screen_);
    // The debug setting that draws every frame draws all of it.
    if (Director::shared().isDrawEveryFrame()) record_.forget();
    record_.begin(width, height, picture.area);
    pushTarget(picture);
    targets_.back().recorded = true;
    // Emptied before the visit, since beginOffscreen may set it to the whole screen during it.
    redrawn_.clear();
    if (scene) scene->visit(*this, AffineTransform::identity());
    // Still recorded means no off-screen work came up; otherwise the quads are already on the
    // picture and redrawn_ covers all of it.
    if (targets_.back().recorded) redrawn_ = drawRecorded(true);
    popTarget();
    stats_ = frameStatsOf(counts_, shareOf(redrawn_, PixelGrid{width, height, picture.area}));
    // The surface still shows this very picture.
    if (redrawn_.empty() && screenShown_) return;
    std::vector<PixelClip> parts;
    // After screenLost the kept picture is still right, so it is presented whole even when
    // redrawn_ is empty.
    if (screenShown_) {
        for (const PixelBox& part : redrawn_) parts.push_back(clipOf(part));
    } else {
        parts = {wholeOf(screen_)};
    }
    surface_->present(screen_, parts);
    screenShown_ = true;
}

SoftwareRenderer::Parts SoftwareRenderer::drawRecorded(bool onlyChanged) {
    Target& picture = targets_.back();
    picture.recorded = false;
    const Redraw redraw = planRedraw(
        record_, PixelGrid{picture.image->width, picture.image->height, picture.area}, onlyChanged);
    const std::vector<ScreenRecord::Quad>& quads = record_.quads();
    // Each part starts again from black and gets its quads in recorded order, so blending comes
    // out as in a full draw. A quad that reaches two parts is drawn once in each, cut to the part
    // by the clip.
    for (const PixelBox& part : redraw.parts) {
        const PixelClip clip = clipOf(part);
        raster::clear(*picture.image, clip, kOpaqueBlack);
        for (size_t i = 0; i < quads.size(); ++i) {
            if (redraw.reaches(i, part)) draw(quads[i].texture, quads[i].program, quads[i].corners, clip);
        }
        counts_.endRun();
    }
    return redraw.parts;
}

Texture2D* SoftwareRenderer::capture(Node* scene, int width, int height) {
    counts_.reset();
    stats_ = FrameStats();
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
        return nullptr;
    picture_.resize(width, height);
    paint(scene, pictureTarget(picture_), AffineTransform::identity());
    stats_ = frameStatsOf(counts_, 1);
    return Texture2D::createWithPixels(width, height, rowsFromTop(picture_.pixels.data(), width, height));
}

bool SoftwareRenderer::saveScreenshot(Node* scene, const std::string& path, std::string& error) {
    return writePicture(scene, path, Director::shared().getWinSize(), error);
}

bool SoftwareRenderer::saveFrameScreenshot(Node* scene, const std::string& path, std::string& error) {
    return writePicture(scene, path, Director::shared().getFrameSize(), error);
}

bool SoftwareRenderer::writePicture(Node* scene, const std::string& path, const Size& size,
                                    std::string& error) {
    return writeScreenshot(
        size, path, "the software renderer",
        [&](int width, int height) { return capture(scene, width, height); }, error);
}

// ---- render textures -------------------------------------------------------------------------

void SoftwareRenderer::beginRenderTexture(RenderTexture& target, const Color4B& clear) {
    beginOffscreen();
    Texture2D& texture = *target.getTexture();
    PixelImage* image = textures_.targetFor(texture);
    // Pushed even without an image, as a discard target: drawing is then skipped, and
    // endRenderTexture still pops its own entry, not the one below.
    pushTarget(Target{image, texture.getContentSize(), image == nullptr, false});
    if (!image) return;
    const Color4B c = premultiplied(clear);
    raster::clear(*image, wholeOf(*image), {c.r, c.g, c.b, c.a});
}

void SoftwareRenderer::endRenderTexture(RenderTexture&) {
    popTarget();
}

// ---- drawing ---------------------------------------------------------------------------------

const PixelImage* SoftwareRenderer::imageOf(unsigned texture) const {
    for (int i = 0; i < 2; ++i) {
        if (texture == transitionNames_[i]) return &transitionScenes_[i];
    }
    return textures_.imageOf(texture);
}

void SoftwareRenderer::draw(unsigned texture, ShaderProgram* program, const QuadVertex (&corners)[4],
                            const PixelClip& clip) {
    const Target& target = targets_.back();
    // Corners come in design units: with 960 units across 1920 pixels perUnitX is 2, so x = 10
    // becomes 20.
    const float perUnitX = static_cast<float>(target.image->width) / target.area.width;
    const float perUnitY = static_cast<float>(target.image->height) / target.area.height;
    RasterVertex pixels[4];
    for (int c = 0; c < 4; ++c) {
        const QuadVertex& v = corners[c];
        pixels[c] = {v.x * perUnitX, v.y * perUnitY, v.r, v.g, v.b, v.a, v.u, v.v};
    }
    raster::drawQuad(*target.image, clip, imageOf(texture), program ? program->getPixelShader() : nullptr,
                     pixels);
    counts_.add(texture, program);
}

void SoftwareRenderer::drawQuads(const QuadDraw& draw) {
    if (!drawing() || draw.count == 0) return;
    const unsigned texture = draw.texture ? textures_.nameFor(*draw.texture) : SoftwareTextures::white();
    if (texture == 0) return;
    ShaderProgram* program = drawable(draw.program);
    const Color4B color = premultiplied(draw.color);
    for (size_t i = 0; i < draw.count; ++i) {
        QuadVertex corners[4];
        cornersOf(draw, i, color, corners);
        emit(texture, program, corners);
    }
}

void SoftwareRenderer::emit(unsigned texture, ShaderProgram* program, const QuadVertex (&corners)[4]) {
    Target& target = targets_.back();
    if (!target.recorded) {
        draw(texture, program, corners, wholeOf(*target.image));
        return;
    }
    // Only an untextured quad with the standard stage is tested, since texels or a pixel shader
    // could let what lies beneath show through.
    if (texture == SoftwareTextures::white() && program == standard_ && coversScreen(corners, target.area))
        record_.dropQuads();
    ScreenRecord::Quad quad;
    quad.texture = texture;
    // nameFor keeps a texture's name when its pixels change, so the name alone cannot tell the new
    // picture from the old; the stamp can.
    quad.textureStamp = textures_.stampOf(texture);
    quad.program = program;
    quad.programStamp = program ? program->getStamp() : 0;
    std::copy(std::begin(corners), std::end(corners), quad.corners);
    record_.add(quad);
}

void SoftwareRenderer::drawTransition(TransitionScene& transition, const AffineTransform& parentToWorld) {
    if (!drawing()) return;
    // A copy, since paint pushes onto targets_ and may move its elements. Its recorded flag can go
    // stale, but emit reads the live target.
    const Target screen = targets_.back();
    const std::vector<TransitionPiece> pieces =
        transitionPicture(transition.kind(), transition.progress(), screen.area);
    Scene* const scenes[2] = {transition.outScene(), transition.inScene()};
    bool painted[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        // A scene that no piece shows is not visited. When neither is painted, a recorded screen
        // stays recorded and the black pieces join its quads.
        if (!showsScene(pieces, i) || !scenes[i]) continue;
        transitionScenes_[i].resize(screen.image->width, screen.image->height);
        Target target = screen;
        target.image = &transitionScenes_[i];
        paint(scenes[i], target, parentToWorld);
        painted[i] = true;
    }
    for (const TransitionPiece& piece : pieces) {
        const int index = sceneOf(piece);
        // A scene that was not painted shows as black, as an index below 0 does; that is tested
        // first because painted has no such entry.
        const bool black = index < 0 || !painted[index];
        const unsigned texture = black ? SoftwareTextures::white() : transitionNames_[index];
        QuadVertex corners[4];
        cornersOf(piece, black, corners);
        emit(texture, standard_, corners);
    }
}

}  // namespace engine
