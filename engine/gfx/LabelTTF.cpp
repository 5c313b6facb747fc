/*
 * Turns a string into lines, a content size and one texture, all rebuilt by relayout() whenever a
 * property is set, while draw() merely submits the finished texture as a quad. The layout measures
 * with the font at its design size and fixes the line breaks; a second font, larger by the
 * window's density, then draws those same lines. Both fonts are borrowed from the shared font
 * cache. Without a usable font or any text the label keeps its box but has no texture, and draws
 * nothing.
 */
#include "engine/gfx/LabelTTF.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/FontCache.h"
#include "engine/gfx/ImageDensity.h"
#include "engine/gfx/LineBreaker.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TexturedQuad.h"
#include "engine/io/AssetReport.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

// Sizes 29.6 and 30.2 both become 30 and so share one cached font; 0.3 becomes 1, as a size below
// one pixel is not asked for.
int pixelSizeOf(float fontSize) {
    return std::max(1, static_cast<int>(std::lround(fontSize)));
}

// Rounded up so a fractional side loses no texels: 100.5 gives 101. A side beyond the texture
// limit is cut to it.
int texelsFor(float side) {
    return std::clamp(static_cast<int>(std::ceil(side)), 0, Texture2D::kMaxSide);
}

// The result is negative when the content is larger than the room: 130 in 100 gives -15 centred
// and -30 at the end, which blit() clips.
int alignedOffset(int room, int used, int alignment) {
    // 0 start, 1 centre, 2 end.
    return alignment == 0 ? 0 : alignment == 1 ? (room - used) / 2 : room - used;
}

// Coverage of one line written into the RGBA block at (left, top), clipped to the block.
void blit(const std::vector<uint8_t>& coverage, int lineWidth, int lineHeight, int left, int top,
          int blockWidth, int blockHeight, const Color3B& fill, std::vector<uint8_t>& rgba) {
    // Starting at -top skips the rows above the block, so a line placed at -15 begins with its row
    // 15; columns work the same way.
    for (int y = std::max(0, -top); y < lineHeight && top + y < blockHeight; ++y) {
        for (int x = std::max(0, -left); x < lineWidth && left + x < blockWidth; ++x) {
            const uint8_t alpha = coverage[static_cast<size_t>(y) * lineWidth + x];
            if (alpha == 0) continue;
            uint8_t* texel = &rgba[(static_cast<size_t>(top + y) * blockWidth + (left + x)) * 4];
            texel[0] = fill.r;
            texel[1] = fill.g;
            texel[2] = fill.b;
            // The larger coverage wins, so where the rows of two lines overlap, a faint edge of
            // the later one does not thin the glyph already there.
            texel[3] = std::max(texel[3], alpha);
        }
    }
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return create(text, fontFile, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontFile, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createAutoreleased<LabelTTF>(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

bool LabelTTF::init(const std::string& text, const std::string& fontFile, float fontSize,
                    const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Needs all the fields above. Its failures leave an empty label, so init() still succeeds.
    relayout();
    return true;
}

// ---- properties ------------------------------------------------------------------------------

void LabelTTF::setString(const std::string& text) {
    // The other setters lay out again even for an equal value, so setting the same font name
    // retries a font that failed before.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelTTF::setFontName(const std::string& fontFile) {
    fontFile_ = fontFile;
    relayout();
}

void LabelTTF::setFontSize(float fontSize) {
    fontSize_ = fontSize;
    relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    relayout();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    relayout();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    relayout();
}

void LabelTTF::setFontFillColor(const Color3B& color) {
    fillColor_ = color;
    relayout();
}

// ---- layout ----------------------------------------------------------------------------------

void LabelTTF::relayout() {
    markChanged();
    lines_.clear();
    const Size fixed(std::max(dimensions_.width, 0.0f), std::max(dimensions_.height, 0.0f));
    // Set before the early returns, so a label with no font or no text still has its fixed box as
    // content size.
    setContentSize(fixed);
    std::string error;
    TrueTypeFont* font = FontCache::shared().font(fontFile_, pixelSizeOf(fontSize_), error);
    if (!font) {
        texture_.reset();
        if (reportedFont_ != fontFile_)
            reportFileProblem(fontFile_, "font %s could not be loaded: %s", fontFile_.c_str(), error.c_str());
        reportedFont_ = fontFile_;
        return;
    }
    if (text_.empty()) {
        texture_.reset();
        return;
    }

    const int wrapWidth = static_cast<int>(std::floor(fixed.width));
    lines_ =
        LineBreaker::wrap(text_, wrapWidth, [font](const std::string& line) { return font->measure(line); });
    std::vector<int> widths;
    int blockWidth = 0;
    for (const std::string& line : lines_) {
        widths.push_back(font->measure(line));
        blockWidth = std::max(blockWidth, widths.back());
    }
    // The first line takes the font's height and each further one a line skip: height 34, skip 36
    // and three lines give 34 + 2 x 36 = 106.
    const int blockHeight = font->height() + static_cast<int>(lines_.size() - 1) * font->lineSkip();
    const Size size(fixed.width > 0 ? fixed.width : blockWidth,
                    fixed.height > 0 ? fixed.height : blockHeight);
    setContentSize(size);

    // Laid out in design units with the font at its own size; drawn with the font at the
    // window's density, so text is as sharp as the screen.
    int density = ImageDensity::windowDensity();
    // This second lookup may add a font to the cache, but `font` stays valid because the cache
    // holds each font by pointer. If the larger size does not open, the text is drawn at density 1
    // instead.
    TrueTypeFont* ink =
        density == 1 ? font : FontCache::shared().font(fontFile_, pixelSizeOf(fontSize_ * density), error);
    if (!ink) {
        ink = font;
        density = 1;
    }
    const int width = texelsFor(size.width * density);
    const int height = texelsFor(size.height * density);
    if (width == 0 || height == 0) {
        texture_.reset();
        return;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    const int inkHeight = ink->height() + static_cast<int>(lines_.size() - 1) * ink->lineSkip();
    // Recomputed from the drawing font, whose height and skip need not be exact multiples of the
    // layout font's. Negative when the text is taller than a fixed box and not aligned to its top.
    int top = alignedOffset(height, inkHeight, static_cast<int>(vAlignment_));
    std::vector<uint8_t> coverage;
    for (size_t i = 0; i < lines_.size(); ++i, top += ink->lineSkip()) {
        int renderedWidth = 0;
        // A line that does not render still takes its place, since the loop header advances `top`.
        if (!ink->render(lines_[i], coverage, renderedWidth)) continue;
        // Alignment goes by the measured width, while blit() needs the rendered width as the row
        // length of `coverage`. At density 1 both fonts are the same, so the layout's measurement
        // serves again.
        const int lineWidth = density == 1 ? widths[i] : ink->measure(lines_[i]);
        const int left = alignedOffset(width, lineWidth, static_cast<int>(hAlignment_));
        blit(coverage, renderedWidth, ink->height(), left, top, width, height, fillColor_, rgba);
    }
    // A new texture rather than new pixels in the old one: changing a texture in place redraws
    // the screen even for a label outside the running scene.
    texture_.reset(Texture2D::createWithPixels(width, height, std::move(rgba)));
    // Makes the texture count in design units again: 241 texels at density 2 are 120.5 units, the
    // size draw() gives its quad.
    texture_->setDensity(density);
}

// ---- drawing ---------------------------------------------------------------------------------

void LabelTTF::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    const Size size = texture_->getContentSize();
    // Sized by the texture rather than the node, so a block cut at the texture limit is not
    // stretched.
    const TexturedQuad quad{Rect(0, 0, size.width, size.height), Rect(0, 0, size.width, size.height)};
    renderer.drawQuads(QuadDraw{texture_.get(), &quad, 1, nodeToWorld, displayedColor4B(*this)});
}

void LabelTTF::describe(NodeDescriber& out) const {
    out.field("text", text_);
    if (texture_) out.field("pixelsPerTexel", ImageDensity::pixelsPerTexel(*this, *texture_));
}

}  // namespace engine
