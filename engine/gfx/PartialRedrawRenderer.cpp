/*
 * Draws scenes through a stack of targets, whose top one decides whether a quad is drawn at once
 * or recorded. A frame is recorded first, then compared with what was recorded before, and the
 * changed parts of a kept picture are redrawn and presented. Work that needs another target, such
 * as a render texture or a transition's scenes, first draws what is recorded and drops the record,
 * after which the rest of that frame goes straight to the picture. Captures and frames without a
 * kept picture take the direct path throughout.
 */
#include "engine/gfx/PartialRedrawRenderer.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/TransitionScene.h"
#include "engine/gfx/Premultiply.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/ScreenshotFile.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/TransitionPicture.h"

namespace engine {
namespace {

constexpr Color4B kOpaqueBlack{0, 0, 0, 255};

}  // namespace

// ---- targets ---------------------------------------------------------------------------------

PartialRedrawRenderer::Target PartialRedrawRenderer::pictureTarget(uintptr_t canvas, int width,
                                                                   int height) const {
    // Scenes are laid out in the director's design size, whatever the picture's pixel size; pixels
    // stand in for units while that size is not set.
    Size area = Director::shared().getWinSize();
    if (area.width <= 0 || area.height <= 0)
        area = Size(static_cast<float>(width), static_cast<float>(height));
    return Target{canvas, width, height, area, false, false};
}

void PartialRedrawRenderer::pushTarget(const Target& target) {
    endRun();
    targets_.push_back(target);
    // A target copied from a recording one must not record too, so drawFrame() sets the flag after
    // pushing.
    targets_.back().recorded = false;
    if (!target.discard) bindTarget(target);
}

void PartialRedrawRenderer::popTarget() {
    if (targets_.empty()) return;
    endRun();
    targets_.pop_back();
    // Drawing goes on in the target underneath, so it is bound again, unless it is a discarded
    // one, which has no canvas to bind.
    if (!targets_.empty() && !targets_.back().discard) bindTarget(targets_.back());
}

void PartialRedrawRenderer::beginOffscreen() {
    // Quads recorded so far lie beneath whatever comes later, so they are drawn now, in full. This
    // also ends recording for the target.
    if (!targets_.empty() && targets_.back().recorded) drawRecorded(false);
    // Drawn straight onto the picture from here on: all of it counts as drawn again.
    if (!targets_.empty() && targets_.back().canvas == screenPicture_)
        redrawn_ = {PixelBox{0, 0, targets_.back().width, targets_.back().height}};
    record_.forget();
}

void PartialRedrawRenderer::paint(Node* scene, const Target& target, const AffineTransform& parentToWorld) {
    // Must come before the push, since it acts on the target that is on top at that moment.
    beginOffscreen();
    pushTarget(target);
    clearTarget(kOpaqueBlack);
    if (scene) scene->visit(*this, parentToWorld);
    popTarget();
}

// ---- frames and pictures ---------------------------------------------------------------------

void PartialRedrawRenderer::drawFrame(Node* scene) {
    resetCounts();
    const int width = screenWidth();
    const int height = screenHeight();
    if (width <= 0 || height <= 0) return;
    uintptr_t kept = 0;
    if (!keepScreenPicture(width, height, kept)) {
        // With no picture to keep, every frame draws the whole screen.
        paint(scene, pictureTarget(screenCanvas(), width, height), AffineTransform::identity());
        stats_ = countedStats(1);
        presentScreen();
        return;
    }
    // Set before the visit, because beginOffscreen() compares the top target with it.
    screenPicture_ = kept;
    const Target picture = pictureTarget(kept, width, height);
    // The debug setting that draws every frame draws all of it, as a renderer without a picture
    // would.
    if (Director::shared().isDrawEveryFrame()) record_.forget();
    record_.begin(width, height, picture.area);
    pushTarget(picture);
    targets_.back().recorded = true;
    redrawn_.clear();
    if (scene) scene->visit(*this, AffineTransform::identity());
    // No longer recording means offscreen work came up during the visit; the quads are then
    // already drawn and beginOffscreen() has set `redrawn_` to the whole picture.
    if (targets_.back().recorded) redrawn_ = drawRecorded(true);
    popTarget();
    stats_ = countedStats(shareOf(redrawn_, PixelGrid{width, height, picture.area}));
    // The screen still shows this very picture.
    if (redrawn_.empty() && screenShown_) return;
    // Until the picture has been shown once, the screen holds something else, so the changed parts
    // alone would not do.
    present(screenShown_ ? redrawn_ : Parts{PixelBox{0, 0, width, height}});
    screenShown_ = true;
}

PartialRedrawRenderer::Parts PartialRedrawRenderer::drawRecorded(bool onlyChanged) {
    Target& picture = targets_.back();
    picture.recorded = false;
    const Redraw redraw =
        planRedraw(record_, PixelGrid{picture.width, picture.height, picture.area}, onlyChanged);
    const std::vector<ScreenRecord::Quad>& quads = record_.quads();
    // Each part is cleared and then gets the quads that reach it in their recorded order, which
    // keeps blending right. A quad lying across two parts is drawn in both, clipped to each.
    for (const PixelBox& part : redraw.parts) {
        clipTo(redraw.whole ? nullptr : &part);
        clearTarget(kOpaqueBlack);
        for (size_t i = 0; i < quads.size(); ++i) {
            if (redraw.reaches(i, part)) drawQuad(quads[i].texture, quads[i].program, quads[i].corners);
        }
        // Ends the run while this part's clip still holds; the next part sets another.
        endRun();
    }
    clipTo(nullptr);
    return redraw.parts;
}

Texture2D* PartialRedrawRenderer::capture(Node* scene, int width, int height) {
    resetCounts();
    stats_ = FrameStats();
    uintptr_t canvas = 0;
    // The sizes are checked before a canvas is asked for, and a refused capture leaves the
    // statistics at zero.
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide ||
        !capturePicture(width, height, canvas))
        return nullptr;
    const Target picture = pictureTarget(canvas, width, height);
    // Drops the frame record as well, so the frame after a capture is drawn whole.
    paint(scene, picture, AffineTransform::identity());
    stats_ = countedStats(1);
    return Texture2D::createWithPixels(width, height, pixelsOf(picture));
}

bool PartialRedrawRenderer::saveScreenshot(Node* scene, const std::string& path, std::string& error) {
    return writePicture(scene, path, Director::shared().getWinSize(), error);
}

bool PartialRedrawRenderer::saveFrameScreenshot(Node* scene, const std::string& path, std::string& error) {
    return writePicture(scene, path, Director::shared().getFrameSize(), error);
}

bool PartialRedrawRenderer::writePicture(Node* scene, const std::string& path, const Size& size,
                                         std::string& error) {
    return writeScreenshot(
        size, path, pictureSource_, [&](int width, int height) { return capture(scene, width, height); },
        error);
}

// ---- render textures -------------------------------------------------------------------------

void PartialRedrawRenderer::beginRenderTexture(RenderTexture& target, const Color4B& clear) {
    beginOffscreen();
    Texture2D& texture = *target.getTexture();
    uintptr_t canvas = 0;
    const bool drawable = renderTextureCanvas(texture, canvas);
    // Pushed even when the texture cannot be drawn to, as a discarded target, so that the matching
    // endRenderTexture() pops this one and not the target below.
    pushTarget(Target{canvas, texture.getPixelsWide(), texture.getPixelsHigh(), texture.getContentSize(),
                      !drawable, false});
    if (drawable) clearTarget(premultiplied(clear));
}

void PartialRedrawRenderer::endRenderTexture(RenderTexture&) {
    popTarget();
}

// ---- drawing ---------------------------------------------------------------------------------

void PartialRedrawRenderer::drawQuads(const QuadDraw& draw) {
    if (!drawing() || draw.count == 0) return;
    // A quad without a texture samples white, so its colour alone shows and it takes the same path
    // as the others.
    const unsigned texture = draw.texture ? textureFor(*draw.texture) : whiteTexture();
    ShaderProgram* program = draw.program;
    const bool drawable = resolveProgram(program);
    if (texture == 0 || !drawable) return;
    // Colour channels are scaled by alpha before blending: 200 at alpha 128 becomes about 100.
    const Color4B color = premultiplied(draw.color);
    for (size_t i = 0; i < draw.count; ++i) {
        QuadVertex corners[4];
        cornersOf(draw, i, color, corners);
        emit(texture, program, corners);
    }
}

void PartialRedrawRenderer::emit(unsigned texture, ShaderProgram* program, const QuadVertex (&corners)[4]) {
    const Target& target = targets_.back();
    if (!target.recorded) {
        drawQuad(texture, program, corners);
        return;
    }
    // Such a plain quad hides everything recorded before it, so the earlier quads need not be
    // compared or drawn. Other textures and programs may let the picture below show through.
    if (texture == whiteTexture() && program == standard_ && coversScreen(corners, target.area))
        record_.dropQuads();
    ScreenRecord::Quad quad;
    quad.texture = texture;
    // The stamps tell apart a texture or program that kept its handle but changed its contents,
    // which would otherwise pass for unchanged.
    quad.textureStamp = stampOf(texture);
    quad.program = program;
    quad.programStamp = program ? program->getStamp() : 0;
    std::copy(std::begin(corners), std::end(corners), quad.corners);
    record_.add(quad);
}

void PartialRedrawRenderer::drawTransition(TransitionScene& transition,
                                           const AffineTransform& parentToWorld) {
    ShaderProgram* program = nullptr;
    if (!drawing() || !resolveProgram(program)) return;
    // A copy, because painting the scenes below pushes onto `targets_`, which can move its
    // elements.
    const Target screen = targets_.back();
    const std::vector<TransitionPiece> pieces =
        transitionPicture(transition.kind(), transition.progress(), screen.area);
    Scene* const scenes[2] = {transition.outScene(), transition.inScene()};
    unsigned textures[2] = {0, 0};
    bool painted[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        Target target = screen;
        // A scene that no piece shows at this point of the transition is not painted, nor is a
        // canvas requested for it.
        if (!showsScene(pieces, i) || !scenes[i] ||
            !transitionCanvas(i, screen.width, screen.height, target.canvas, textures[i]))
            continue;
        paint(scenes[i], target, parentToWorld);
        painted[i] = true;
    }
    for (const TransitionPiece& piece : pieces) {
        const int index = sceneOf(piece);
        // A piece with no scene, or whose scene could not be painted, is drawn black using the
        // white texture. If neither scene was painted, recording has not been interrupted and
        // emit() can still record the pieces.
        const bool black = index < 0 || !painted[index];
        QuadVertex corners[4];
        cornersOf(piece, black, corners);
        emit(black ? whiteTexture() : textures[index], program, corners);
    }
}

}  // namespace engine
