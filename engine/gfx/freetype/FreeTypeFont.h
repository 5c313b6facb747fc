// FreeTypeFont: a TrueTypeFont drawn by FreeType and shaped by HarfBuzz. Glyphs are hinted with
// FreeType's default (normal) hinting and rendered as 256-level coverage; a line is laid out and
// its box computed as SDL_ttf 2.20 did, so labels keep the pixels they had with it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/TrueTypeFont.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace engine {

class FreeTypeFont final : public TrueTypeFont {
public:
    // nullptr with `error` set when `bytes` is not a font FreeType reads.
    static std::unique_ptr<FreeTypeFont> open(FT_LibraryRec_* library, std::vector<unsigned char> bytes,
                                              int pixelSize, std::string& error);
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    int height() const override { return height_; }
    int lineSkip() const override { return lineSkip_; }
    int measure(const std::string& utf8) const override;
    bool render(const std::string& utf8, std::vector<uint8_t>& coverage, int& width) const override;
    bool hasGlyph(uint32_t codepoint) const override;

private:
    // Where a glyph's bitmap sits against its pen position, in whole pixels.
    struct GlyphBox {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
    };
    // A glyph placed on the line: its pen position in 26.6 fixed point, y down from the line's top.
    struct PlacedGlyph {
        unsigned index;
        long x;
        long y;
    };
    // A shaped line and the box its bitmaps cover; (originX, originY) moves glyphs that would
    // start left of or above the box into it.
    struct Line {
        std::vector<PlacedGlyph> glyphs;
        int width = 0;
        int rows = 0;
        int originX = 0;
        int originY = 0;
    };

    FreeTypeFont() = default;
    bool shape(const std::string& utf8, Line& line) const;
    const GlyphBox* boxOf(unsigned index) const;

    std::vector<unsigned char> bytes_;  // the font file; FreeType reads from it for the face's life
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    int ascent_ = 0;
    int height_ = 0;
    int lineSkip_ = 0;
    mutable std::unordered_map<unsigned, GlyphBox> boxes_;
};

}  // namespace engine
