/*
 * Turns a string into one textured quad per character that has a cell in the sheet. setString
 * rebuilds the quads through cellRect, and draw hands them over in a single call. init must have
 * set the sheet and the cell size first, since both are used without a further check.
 */
#include "engine/gfx/LabelAtlas.h"

#include "engine/gfx/ImageDensity.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, char startChar) {
    Texture2D* sheet = TextureCache::shared().addImage(charMapFile);
    return sheet ? createAutoreleased<LabelAtlas>(text, sheet, itemWidth, itemHeight, startChar) : nullptr;
}

bool LabelAtlas::init(const std::string& text, Texture2D* sheet, int itemWidth, int itemHeight,
                      char startChar) {
    // Positive sides are what keep the divisions in cellRect from dividing by zero.
    if (!sheet || itemWidth <= 0 || itemHeight <= 0) return false;
    sheet_.reset(sheet);
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Comes after the sheet, cell size and start character, which the quads are computed from.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    if (text != text_) markChanged();
    text_ = text;
    quads_.clear();
    const float width = static_cast<float>(itemWidth_);
    const float height = static_cast<float>(itemHeight_);
    for (size_t i = 0; i < text_.size(); ++i) {
        const Rect source = cellRect(text_[i]);
        // x follows the character's index, not the quad count, so a character without a cell
        // leaves a gap one cell wide.
        if (source.size.width > 0) quads_.push_back({Rect(i * width, 0, width, height), source});
    }
    setContentSize(Size(text_.size() * width, height));
}

Rect LabelAtlas::cellRect(char c) const {
    // Codes compare as bytes, so characters above 127 count past the ASCII ones.
    const int cell = static_cast<unsigned char>(c) - static_cast<unsigned char>(startChar_);
    // Cells count content units, so a denser sheet has the same cells.
    const Size sheet = sheet_->getContentSize();
    // Adding a half rounds to the nearest whole size, so 255.99 from a scaled sheet still counts
    // as 256. A partial cell at the edge is dropped.
    const int columns = static_cast<int>(sheet.width + 0.5f) / itemWidth_;
    const int rows = static_cast<int>(sheet.height + 0.5f) / itemHeight_;
    if (cell < 0 || columns == 0 || cell >= columns * rows) return {};
    // With 12 columns of 20 x 30 cells starting at '0', 'A' is cell 65 - 48 = 17: column 5, row 1,
    // so the rectangle starts at (100, 30).
    return Rect(static_cast<float>(cell % columns * itemWidth_),
                static_cast<float>(cell / columns * itemHeight_), static_cast<float>(itemWidth_),
                static_cast<float>(itemHeight_));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    renderer.drawQuads(
        QuadDraw{sheet_.get(), quads_.data(), quads_.size(), nodeToWorld, displayedColor4B(*this)});
}

void LabelAtlas::describe(NodeDescriber& out) const {
    out.field("text", text_);
    out.field("pixelsPerTexel", ImageDensity::pixelsPerTexel(*this, *sheet_));
}

}  // namespace engine
