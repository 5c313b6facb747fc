// TrueTypeFont: one font file at one pixel size, as the labels see it. A font backend implements
// it (gfx/freetype shapes with HarfBuzz, so Thai vowel and tone marks land on their consonants).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class TrueTypeFont {
public:
    virtual ~TrueTypeFont() = default;

    // Height of one line of glyphs, and the distance from one line's top to the next one's.
    virtual int height() const = 0;
    virtual int lineSkip() const = 0;
    // Width of `utf8` shaped as one line, in pixels.
    virtual int measure(const std::string& utf8) const = 0;

    // The line's glyph coverage, one byte per pixel (0 clear .. 255 covered), `width` x height()
    // pixels, rows from the top. False for empty text or when rendering fails.
    virtual bool render(const std::string& utf8, std::vector<uint8_t>& coverage, int& width) const = 0;

    // Whether the font has a glyph of its own for `codepoint` (else text shows an empty box).
    virtual bool hasGlyph(uint32_t codepoint) const = 0;
};

}  // namespace engine
