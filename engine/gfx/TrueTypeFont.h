// TrueTypeFont: one font file at one pixel size, measured and rendered with SDL2_ttf, which
// shapes text with HarfBuzz (Thai vowel and tone marks land on their consonants).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _TTF_Font;

namespace engine {

class TrueTypeFont {
public:
    // nullptr with `error` set when the file is missing or not a font. The font library must be
    // running (FontCache starts it).
    static std::unique_ptr<TrueTypeFont> open(const std::string& path, int pixelSize, std::string& error);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // Height of one line of glyphs, and the distance from one line's top to the next one's.
    int height() const;
    int lineSkip() const;
    // Width of `utf8` as one line, in pixels.
    int measure(const std::string& utf8) const;

    // The line's glyph coverage, one byte per pixel (0 clear .. 255 covered), `width` x height()
    // pixels, rows from the top. False for empty text or when rendering fails.
    bool render(const std::string& utf8, std::vector<uint8_t>& coverage, int& width) const;

private:
    TrueTypeFont() = default;
    // Tells the shaper which script the text is in, per call: the font is shared by many labels.
    void prepareFor(const std::string& utf8) const;

    std::vector<unsigned char> bytes_;  // the font file; SDL2_ttf reads from it for the font's life
    _TTF_Font* font_ = nullptr;
};

}  // namespace engine
