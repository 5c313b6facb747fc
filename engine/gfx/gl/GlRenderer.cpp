/*
 * Carries out the drawing steps of PartialRedrawRenderer with GL calls: a target is a framebuffer
 * with a viewport and projection, and quads reach it through batch_. The screen's picture is drawn
 * into screen_, which keepScreenPicture() sizes and present() later copies to the surface. The
 * batch knows nothing of framebuffer, scissor or blend state, so a run has to be ended before any
 * of these change, or its quads are drawn under the new state.
 */
#include "engine/gfx/gl/GlRenderer.h"

#include "engine/gfx/ScreenshotFile.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

GlRenderer::GlRenderer(std::unique_ptr<GlSurface> surface)
    : PartialRedrawRenderer("the GPU"),
      surface_(std::move(surface)),
      programs_(surface_->isDesktopGl()),
      batch_(programs_) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Source colours are already multiplied by alpha, so they are added whole: half-covering
    // white, 0.5 in each channel, over black gives 0.5.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ShaderProgram* standard = ShaderCache::shared().getProgram(ShaderCache::kPositionTextureColor);
    // When the standard program does not link, standard_ is not set here; keepScreenPicture() and
    // resolveProgram() then answer false for want of it.
    if (standard && standard->link(*this)) standard_ = standard;
}

GlRenderer::~GlRenderer() = default;

// ---- pictures --------------------------------------------------------------------------------

bool GlRenderer::keepScreenPicture(int width, int height, uintptr_t& canvas) {
    if (!standard_) return false;
    // Compared before resize() takes on the new size; afterwards the difference could not be seen.
    const bool fresh = screen_.width() != width || screen_.height() != height;
    if (!screen_.resize(width, height)) return false;
    if (fresh) {
        // Copied to the screen pixel for pixel.
        glBindTexture(GL_TEXTURE_2D, screen_.texture());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    canvas = screen_.framebuffer();
    return true;
}

void GlRenderer::present(const Parts& parts) {
    const Target screen = pictureTarget(surface_->screenFramebuffer(), screen_.width(), screen_.height());
    pushTarget(screen);
    // Only the parts that changed are copied and shown where the window can show a part; the rest
    // of the window keeps what it shows.
    const PixelBox whole{0, 0, screen.width, screen.height};
    // A single part covering everything takes the plain present() path, as does a surface that
    // cannot show parts.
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
    // The copy has to replace the screen's pixels; blended, translucent ones would mix with what
    // was there before.
    glDisable(GL_BLEND);
    for (const PixelBox& part : partly ? parts : Parts{whole}) {
        clipTo(partly ? &part : nullptr);
        drawQuad(screen_.texture(), standard_, corners);
        // Sends the quad while this part's scissor is set. Without it the identical quads would
        // collect into one run and all be drawn under a later clip.
        endRun();
    }
    clipTo(nullptr);
    glEnable(GL_BLEND);
    popTarget();
    if (partly) {
        for (const PixelBox& part : parts)
            surface_->presentPart(part.left, part.bottom, part.right - part.left, part.top - part.bottom);
    } else {
        surface_->present();
    }
}

bool GlRenderer::capturePicture(int width, int height, uintptr_t& canvas) {
    if (!picture_.resize(width, height)) return false;
    canvas = picture_.framebuffer();
    return true;
}

// Reads only what GL has been sent, so quads still in the batch are missing from the result. GL
// returns the bottom row first, hence the turn by rowsFromTop().
std::vector<uint8_t> GlRenderer::pixelsOf(const Target& picture) {
    const size_t row = static_cast<size_t>(picture.width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(picture.height));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(picture.canvas));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    return rowsFromTop(bottomUp.data(), picture.width, picture.height);
}

bool GlRenderer::renderTextureCanvas(Texture2D& texture, uintptr_t& canvas) {
    canvas = textures_.framebufferFor(texture);
    // 0 stands for failure here, and must not be passed on as a canvas because it names the
    // window's own framebuffer.
    return canvas != 0;
}

// `scene` is 0 or 1, the index into transitionScenes_. The caller gets the framebuffer to draw the
// scene into and the texture that holds the result.
bool GlRenderer::transitionCanvas(int scene, int width, int height, uintptr_t& canvas, unsigned& texture) {
    if (!transitionScenes_[scene].resize(width, height)) return false;
    canvas = transitionScenes_[scene].framebuffer();
    texture = transitionScenes_[scene].texture();
    return true;
}

// ---- drawing ---------------------------------------------------------------------------------

void GlRenderer::bindTarget(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target.canvas));
    glViewport(0, 0, target.width, target.height);
    // Orthographic: the design area onto the whole target, y up.
    float projection[16] = {};
    // Scale by 2 / size, then shift by -1: with a width of 800, x = 0 maps to -1, 400 to 0 and 800
    // to 1. Elements 12 and 13 hold the shift because the matrix is column-major.
    projection[0] = 2 / target.area.width;
    projection[5] = 2 / target.area.height;
    projection[10] = -1;
    projection[12] = -1;
    projection[13] = -1;
    projection[15] = 1;
    batch_.setProjection(projection);
}

void GlRenderer::clipTo(const PixelBox* part) {
    if (!part) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Right and top are exclusive: left 10 and right 30 give a width of 20.
    glScissor(part->left, part->bottom, part->right - part->left, part->top - part->bottom);
}

// glClear obeys the scissor, so after clipTo() with a part only that part is cleared.
void GlRenderer::clearTarget(const Color4B& c) {
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Null and the standard program itself skip the lookup. A program not yet tried is linked here on
// first use, and one that failed is replaced without another attempt. False means there is not
// even a standard program to draw with.
bool GlRenderer::resolveProgram(ShaderProgram*& program) {
    if (program && program != standard_) {
        switch (programs_.stateOf(*program)) {
            case GlPrograms::State::Linked:
                return true;
            case GlPrograms::State::Unlinked:
                if (program->link(*this)) return true;
                break;
            case GlPrograms::State::Failed:
                break;
        }
    }
    program = standard_;
    return program != nullptr;
}

bool GlRenderer::linkProgram(ShaderProgram& program, std::string& error) {
    return programs_.link(program, error);
}

}  // namespace engine
