#include "engine/gfx/freetype/FreeTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Normal hinting for both the shaper's advances and the drawn glyphs, so the two agree.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// 26.6 fixed point to whole pixels, rounding down (up) also for negative values.
int floorPixels(long value) {
    return static_cast<int>((value & -64) / 64);
}
int ceilPixels(long value) {
    return floorPixels(value + 63);
}

// Thai text goes through HarfBuzz's Thai shaper; everything else as Latin. The font is shared by
// many labels, so the script is chosen per line.
bool containsThai(const std::string& utf8) {
    // Every Thai letter is U+0E00..U+0E7F, which UTF-8 writes as E0 B8 xx or E0 B9 xx.
    for (size_t i = 0; i + 1 < utf8.size(); ++i)
        if (static_cast<unsigned char>(utf8[i]) == 0xE0 && (static_cast<unsigned char>(utf8[i + 1]) == 0xB8 ||
                                                            static_cast<unsigned char>(utf8[i + 1]) == 0xB9))
            return true;
    return false;
}

// A full Unicode character map first, then a 16-bit one (Windows Unicode or Symbol, ISO, Apple),
// the order the fonts were first set up with; else FreeType's own choice stays.
void chooseCharacterMap(FT_Face face) {
    auto pick = [face](auto&& wanted) {
        for (int i = 0; i < face->num_charmaps; ++i)
            if (wanted(face->charmaps[i]->platform_id, face->charmaps[i]->encoding_id)) {
                FT_Set_Charmap(face, face->charmaps[i]);
                return true;
            }
        return false;
    };
    if (pick([](int platform, int encoding) { return platform == 3 && encoding == 10; })) return;
    pick([](int platform, int encoding) {
        return (platform == 3 && (encoding == 1 || encoding == 0)) || (platform == 2 && encoding == 1) ||
               platform == 0;
    });
}

std::string describe(const char* what, FT_Error error) {
    const char* text = FT_Error_String(error);
    return std::string(what) + ": " + (text ? text : "FreeType error " + std::to_string(error));
}

}  // namespace

std::unique_ptr<FreeTypeFont> FreeTypeFont::open(FT_LibraryRec_* library, std::vector<unsigned char> bytes,
                                                 int pixelSize, std::string& error) {
    std::unique_ptr<FreeTypeFont> font(new FreeTypeFont());
    font->bytes_ = std::move(bytes);
    FT_Error status = FT_New_Memory_Face(library, font->bytes_.data(),
                                         static_cast<FT_Long>(font->bytes_.size()), 0, &font->face_);
    if (status) {
        font->face_ = nullptr;
        error = describe("not a font", status);
        return nullptr;
    }
    FT_Face face = font->face_;
    if (!FT_IS_SCALABLE(face)) {
        error = "not a scalable font";
        return nullptr;
    }
    chooseCharacterMap(face);
    status = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0);
    if (status) {
        error = describe("size not available", status);
        return nullptr;
    }
    const FT_Fixed scale = face->size->metrics.y_scale;
    font->ascent_ = ceilPixels(FT_MulFix(face->ascender, scale));
    font->height_ = ceilPixels(FT_MulFix(face->ascender - face->descender, scale));
    font->lineSkip_ = ceilPixels(FT_MulFix(face->height, scale));

    font->shaper_ = hb_ft_font_create(face, nullptr);
    font->buffer_ = hb_buffer_create();
    if (!font->shaper_ || !hb_buffer_allocation_successful(font->buffer_)) {
        error = "the shaper could not start";
        return nullptr;
    }
    hb_ft_font_set_load_flags(font->shaper_, kLoadFlags);
    return font;
}

FreeTypeFont::~FreeTypeFont() {
    hb_buffer_destroy(buffer_);
    hb_font_destroy(shaper_);
    if (face_) FT_Done_Face(face_);
}

const FreeTypeFont::GlyphBox* FreeTypeFont::boxOf(unsigned index) const {
    auto it = boxes_.find(index);
    if (it != boxes_.end()) return &it->second;
    if (FT_Load_Glyph(face_, index, kLoadFlags)) return nullptr;
    // FreeType presets the bitmap's place when it loads an outline; a glyph without one (a space)
    // falls back to its metrics.
    const FT_GlyphSlot slot = face_->glyph;
    GlyphBox box{slot->bitmap_left, slot->bitmap_top, static_cast<int>(slot->bitmap.width),
                 static_cast<int>(slot->bitmap.rows)};
    if (box.left == 0 && box.top == 0 && box.width == 0 && box.rows == 0) {
        const FT_Glyph_Metrics& metrics = slot->metrics;
        const int minX = floorPixels(metrics.horiBearingX);
        const int maxX = ceilPixels(metrics.horiBearingX + metrics.width);
        const int maxY = floorPixels(metrics.horiBearingY);
        box = GlyphBox{minX, maxY, maxX - minX, ceilPixels(metrics.height)};
    }
    return &(boxes_[index] = box);
}

bool FreeTypeFont::shape(const std::string& utf8, Line& line) const {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, containsThai(utf8) ? HB_SCRIPT_THAI : HB_SCRIPT_LATIN);
    // Up to the first NUL, as a C string would be read.
    hb_buffer_add_utf8(buffer_, utf8.c_str(), static_cast<int>(std::strlen(utf8.c_str())), 0, -1);
    hb_shape(shaper_, buffer_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);

    line.glyphs.clear();
    long penX = 0;
    long penY = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = height_;
    for (unsigned i = 0; i < count; ++i) {
        const GlyphBox* box = boxOf(infos[i].codepoint);
        if (!box) return false;
        const PlacedGlyph placed{infos[i].codepoint, penX + positions[i].x_offset,
                                 penY + ascent_ * 64L - positions[i].y_offset};
        penX += positions[i].x_advance;
        penY += positions[i].y_advance;
        line.glyphs.push_back(placed);
        const int left = floorPixels(placed.x) + box->left;
        const int top = floorPixels(placed.y) - box->top;
        minX = std::min(minX, left);
        maxX = std::max(maxX, left + box->width);
        minY = std::min(minY, top);
        maxY = std::max(maxY, top + box->rows);
    }
    // The advance counts too, so a line of spaces has a width.
    maxX = std::max(maxX, floorPixels(penX));
    line.originX = -minX;
    line.originY = -minY;
    line.width = maxX - minX;
    line.rows = maxY - minY;
    return true;
}

int FreeTypeFont::measure(const std::string& utf8) const {
    Line line;
    return !utf8.empty() && shape(utf8, line) ? line.width : 0;
}

bool FreeTypeFont::render(const std::string& utf8, std::vector<uint8_t>& coverage, int& width) const {
    Line line;
    if (utf8.empty() || !shape(utf8, line) || line.width == 0) return false;
    std::vector<uint8_t> box(static_cast<size_t>(line.width) * static_cast<size_t>(line.rows), 0);
    for (const PlacedGlyph& glyph : line.glyphs) {
        if (FT_Load_Glyph(face_, glyph.index, kLoadFlags) ||
            FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL))
            return false;
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int left = line.originX + floorPixels(glyph.x) + slot->bitmap_left;
        const int top = line.originY + floorPixels(glyph.y) - slot->bitmap_top;
        const int rows = static_cast<int>(bitmap.rows);
        const int columns = static_cast<int>(bitmap.width);
        for (int y = std::max(0, -top); y < rows && top + y < line.rows; ++y) {
            const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            uint8_t* target = box.data() + static_cast<size_t>(top + y) * line.width;
            // Overlapping glyphs (a mark over its consonant) keep the union of their bits.
            for (int x = std::max(0, -left); x < columns && left + x < line.width; ++x)
                target[left + x] |= source[x];
        }
    }
    // The line's top rows, one line high: glyphs reaching below it are cut as the labels expect.
    width = line.width;
    coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height_), 0);
    const int rows = std::min(line.rows, height_);
    std::copy(box.begin(), box.begin() + static_cast<ptrdiff_t>(rows) * width, coverage.begin());
    return true;
}

bool FreeTypeFont::hasGlyph(uint32_t codepoint) const {
    return FT_Get_Char_Index(face_, codepoint) != 0;
}

}  // namespace engine
