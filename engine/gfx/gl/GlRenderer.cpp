#include "engine/gfx/gl/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/TransitionScene.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/TexturedQuad.h"
#include "engine/gfx/TransitionPicture.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

using Vertex = GlQuadBatch::Vertex;

uint8_t scaled(uint8_t value, uint8_t alpha) {
    return static_cast<uint8_t>((value * alpha + 127) / 255);
}

Color4B premultiplied(const Color4B& c) {
    return {scaled(c.r, c.a), scaled(c.g, c.a), scaled(c.b, c.a), c.a};
}

// A whole pixel coordinate held within 0..limit (nodes may sit far off screen).
int pixelWithin(float value, int limit) {
    if (!(value > 0)) return 0;
    if (value >= static_cast<float>(limit)) return limit;
    return static_cast<int>(value);
}

// A frame draws again at most this many separate parts of the screen...
constexpr size_t kMostParts = 3;
// ...and never takes more draw calls for them than this (every screen's whole frame fits in it).
constexpr unsigned kMostDrawCalls = 15;

Vertex vertex(Vec2 position, Vec2 texCoord, const Color4B& color) {
    return {position.x, position.y, color.r, color.g, color.b, color.a, texCoord.x, texCoord.y};
}

}  // namespace

GlRenderer::GlRenderer(std::unique_ptr<GlSurface> surface)
    : surface_(std::move(surface)), programs_(surface_->isDesktopGl()), batch_(programs_) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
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
    projection[0] = 2 / target.area.width;
    projection[5] = 2 / target.area.height;
    projection[10] = -1;
    projection[12] = -1;
    projection[13] = -1;
    projection[15] = 1;
    batch_.setProjection(projection);
}

void GlRenderer::pushTarget(const Target& target) {
    batch_.flush();
    targets_.push_back(target);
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
        takeStats(1);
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
    if (targets_.back().recorded) redrawn_ = drawRecorded(true);
    popTarget();
    float redrawnArea = 0;
    for (const PixelBox& part : redrawn_) redrawnArea += part.area();
    takeStats(redrawnArea / (static_cast<float>(width) * static_cast<float>(height)));
    // The window still shows this very picture.
    if (redrawn_.empty() && screenShown_) return;
    show(screen, screenShown_ ? redrawn_ : Parts{PixelBox{0, 0, width, height}});
}

void GlRenderer::takeStats(float redrawnShare) {
    stats_.drawCalls = batch_.drawCalls();
    stats_.quads = batch_.quads();
    stats_.texturesBound = batch_.texturesBound();
    stats_.redrawnShare = redrawnShare;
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
    GlScreenRecord::Change change;
    if (onlyChanged) change = record_.compare();
    if (!change.whole && !change.any) return {};  // the picture shows this frame already
    // Each quad's pixels, worked out once for choosing the parts and for drawing them.
    std::vector<PixelBox> quadPixels;
    if (!change.whole) {
        quadPixels.reserve(record_.quads().size());
        for (const GlScreenRecord::Quad& quad : record_.quads())
            quadPixels.push_back(pixelsOf(quad.bounds(), picture));
    }
    const Parts parts = change.whole ? Parts{PixelBox{0, 0, picture.width, picture.height}}
                                     : partsOf(change, picture, quadPixels);
    for (const PixelBox& part : parts) {
        if (!change.whole) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(part.left, part.bottom, part.right - part.left, part.top - part.bottom);
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const std::vector<GlScreenRecord::Quad>& quads = record_.quads();
        for (size_t i = 0; i < quads.size(); ++i) {
            // A quad wholly outside the scissor would draw nothing.
            if (change.whole || quadPixels[i].overlaps(part))
                batch_.add(quads[i].texture, quads[i].program, quads[i].corners);
        }
        batch_.flush();
    }
    glDisable(GL_SCISSOR_TEST);
    return parts;
}

GlRenderer::Parts GlRenderer::partsOf(const GlScreenRecord::Change& change, const Target& picture,
                                      const std::vector<PixelBox>& quadPixels) const {
    Parts parts;
    for (const Rect& bounds : change.parts) {
        PixelBox box = pixelsOf(bounds, picture);
        if (box.empty()) continue;
        // Adds `box`, merged with every part it overlaps; past the limit the two parts whose union
        // adds the fewest pixels become one, which is added the same way.
        for (;;) {
            for (auto it = parts.begin(); it != parts.end();) {
                if (it->overlaps(box)) {
                    box = box.united(*it);
                    parts.erase(it);
                    it = parts.begin();
                } else {
                    ++it;
                }
            }
            parts.push_back(box);
            if (parts.size() <= kMostParts) break;
            size_t first = 0, second = 1;
            float leastAdded = -1;
            for (size_t i = 0; i < parts.size(); ++i) {
                for (size_t j = i + 1; j < parts.size(); ++j) {
                    const float added = parts[i].united(parts[j]).area() - parts[i].area() - parts[j].area();
                    if (leastAdded < 0 || added < leastAdded) {
                        leastAdded = added;
                        first = i;
                        second = j;
                    }
                }
            }
            box = parts[first].united(parts[second]);
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(second));
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(first));
        }
    }
    if (parts.size() > 1 && drawCallsOver(parts, quadPixels) > kMostDrawCalls) {
        PixelBox all;
        for (const PixelBox& part : parts) all = all.united(part);
        return {all};
    }
    return parts;
}

unsigned GlRenderer::drawCallsOver(const Parts& parts, const std::vector<PixelBox>& quadPixels) const {
    const std::vector<GlScreenRecord::Quad>& quads = record_.quads();
    unsigned calls = 0;
    for (const PixelBox& part : parts) {
        const GlScreenRecord::Quad* last = nullptr;
        for (size_t i = 0; i < quads.size(); ++i) {
            if (!quadPixels[i].overlaps(part)) continue;
            if (!last || last->texture != quads[i].texture || last->program != quads[i].program) ++calls;
            last = &quads[i];
        }
    }
    return calls;
}

GlRenderer::PixelBox GlRenderer::pixelsOf(const Rect& area, const Target& target) {
    const float perUnitX = static_cast<float>(target.width) / target.area.width;
    const float perUnitY = static_cast<float>(target.height) / target.area.height;
    PixelBox box;
    box.left = pixelWithin(std::floor(area.minX() * perUnitX) - 1, target.width);
    box.bottom = pixelWithin(std::floor(area.minY() * perUnitY) - 1, target.height);
    box.right = pixelWithin(std::ceil(area.maxX() * perUnitX) + 1, target.width);
    box.top = pixelWithin(std::ceil(area.maxY() * perUnitY) + 1, target.height);
    box.right = std::max(box.left, box.right);
    box.top = std::max(box.bottom, box.top);
    return box;
}

void GlRenderer::show(const Target& screen, const Parts& parts) {
    pushTarget(screen);
    // Only the parts that changed are copied and shown where the window can show a part; the rest
    // of the window keeps what it shows.
    const PixelBox whole{0, 0, screen.width, screen.height};
    const bool partly =
        surface_->canPresentPart() && !(parts.size() == 1 && parts[0].left == 0 && parts[0].bottom == 0 &&
                                        parts[0].right == whole.right && parts[0].top == whole.top);
    const Size& area = screen.area;
    const Color4B white{255, 255, 255, 255};
    // The picture's rows run from the bottom, as the screen's do.
    const Vertex corners[4] = {
        vertex({0, 0}, {0, 0}, white),
        vertex({area.width, 0}, {1, 0}, white),
        vertex({0, area.height}, {0, 1}, white),
        vertex({area.width, area.height}, {1, 1}, white),
    };
    glDisable(GL_BLEND);
    for (const PixelBox& part : partly ? parts : Parts{whole}) {
        if (partly) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(part.left, part.bottom, part.right - part.left, part.top - part.bottom);
        }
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
    takeStats(1);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_FRAMEBUFFER, picture_.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return Texture2D::createWithPixels(width, height, std::move(topDown));
}

bool GlRenderer::saveScreenshot(Node* scene, const std::string& path, std::string& error) {
    return writePicture(scene, path, Director::shared().getWinSize(), error);
}

bool GlRenderer::saveFrameScreenshot(Node* scene, const std::string& path, std::string& error) {
    return writePicture(scene, path, Director::shared().getFrameSize(), error);
}

bool GlRenderer::writePicture(Node* scene, const std::string& path, const Size& size, std::string& error) {
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0) {
        error = "the picture has no size (no design or frame size is set)";
        return false;
    }
    Texture2D* picture = capture(scene, width, height);
    if (!picture) {
        error = "the GPU refused a " + std::to_string(width) + " x " + std::to_string(height) + " picture";
        return false;
    }
    errno = 0;
    if (stbi_write_png(path.c_str(), width, height, 4, picture->getPixels().data(), width * 4)) return true;
    error = errno ? std::strerror(errno) : "the PNG could not be written";
    return false;
}

// ---- render textures -------------------------------------------------------------------------

void GlRenderer::beginRenderTexture(RenderTexture& target, const Color4B& clear) {
    beginOffscreen();
    Texture2D& texture = *target.getTexture();
    const GLuint framebuffer = textures_.framebufferFor(texture);
    const Size size = texture.getContentSize();
    pushTarget(Target{framebuffer, texture.getPixelsWide(), texture.getPixelsHigh(), size, framebuffer == 0});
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
    GLuint texture = textures_.white();
    Size texels(1, 1);
    if (draw.texture) {
        texture = textures_.nameFor(*draw.texture);
        texels = draw.texture->getContentSize();
    }
    ShaderProgram* program = drawable(draw.program);
    if (texture == 0 || !program) return;
    const Color4B color = premultiplied(draw.color);
    const AffineTransform& toWorld = draw.nodeToWorld;
    for (size_t i = 0; i < draw.count; ++i) {
        const Rect& d = draw.quads[i].destination;
        const Rect& s = draw.quads[i].source;
        // Sources count texels down from the top; the top of the destination shows minY.
        float u0 = 0.5f, u1 = 0.5f, vTop = 0.5f, vBottom = 0.5f;
        if (draw.texture) {
            u0 = s.minX() / texels.width;
            u1 = s.maxX() / texels.width;
            vTop = s.minY() / texels.height;
            vBottom = s.maxY() / texels.height;
        }
        const Vertex corners[4] = {
            vertex(toWorld.apply({d.minX(), d.minY()}), {u0, vBottom}, color),
            vertex(toWorld.apply({d.maxX(), d.minY()}), {u1, vBottom}, color),
            vertex(toWorld.apply({d.minX(), d.maxY()}), {u0, vTop}, color),
            vertex(toWorld.apply({d.maxX(), d.maxY()}), {u1, vTop}, color),
        };
        emit(texture, program, corners);
    }
}

bool GlRenderer::hidesScreen(GLuint texture, ShaderProgram* program, const Vertex (&corners)[4]) const {
    if (texture != textures_.white() || program != standard_) return false;
    const Size& area = targets_.back().area;
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vertex& corner : corners) {
        if (corner.a != 255) return false;
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // Axis-aligned: the corners pair up on two x and two y values.
    const bool upright = (corners[0].x == corners[2].x && corners[1].x == corners[3].x &&
                          corners[0].y == corners[1].y && corners[2].y == corners[3].y) ||
                         (corners[0].x == corners[1].x && corners[2].x == corners[3].x &&
                          corners[0].y == corners[2].y && corners[1].y == corners[3].y);
    return upright && minX <= 0 && minY <= 0 && maxX >= area.width && maxY >= area.height;
}

void GlRenderer::emit(GLuint texture, ShaderProgram* program, const Vertex (&corners)[4]) {
    if (!targets_.back().recorded) {
        batch_.add(texture, program, corners);
        return;
    }
    if (hidesScreen(texture, program, corners)) record_.dropQuads();
    GlScreenRecord::Quad quad;
    quad.texture = texture;
    quad.textureStamp = textures_.stampOf(texture);
    quad.program = program;
    quad.programStamp = program->getStamp();
    std::copy(std::begin(corners), std::end(corners), quad.corners);
    record_.add(quad);
}

void GlRenderer::drawTransition(TransitionScene& transition, const AffineTransform& parentToWorld) {
    if (!drawing() || !standard_) return;
    const Target screen = targets_.back();
    const std::vector<TransitionPiece> pieces =
        transitionPicture(transition.kind(), transition.progress(), screen.area);
    using Source = TransitionPiece::Source;
    Scene* const scenes[2] = {transition.outScene(), transition.inScene()};
    bool painted[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        const Source source = i == 0 ? Source::Outgoing : Source::Incoming;
        bool shown = false;
        for (const TransitionPiece& piece : pieces) shown = shown || piece.source == source;
        if (!shown || !scenes[i] || !transitionScenes_[i].resize(screen.width, screen.height)) continue;
        Target target = screen;
        target.framebuffer = transitionScenes_[i].framebuffer();
        paint(scenes[i], target, parentToWorld);
        painted[i] = true;
    }
    for (const TransitionPiece& piece : pieces) {
        const int index = piece.source == Source::Outgoing ? 0 : 1;
        const bool black = piece.source == Source::Black || !painted[index];
        const GLuint texture = black ? textures_.white() : transitionScenes_[index].texture();
        const uint8_t level = black ? 0 : 255;
        const auto alpha = static_cast<uint8_t>(piece.opacity * 255 + 0.5f);
        const Color4B color = premultiplied({level, level, level, alpha});
        Vertex corners[4];
        for (int c = 0; c < 4; ++c) corners[c] = vertex(piece.corners[c], piece.texCoords[c], color);
        emit(texture, standard_, corners);
    }
}

bool GlRenderer::linkProgram(ShaderProgram& program, std::string& error) {
    return programs_.link(program, error);
}

}  // namespace engine
