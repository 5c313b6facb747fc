/*
 * Reads a font file into memory, opens it with SDL2_ttf over that buffer, and measures or renders
 * single lines of text. Both operations first set the script on the shared font handle, so a width
 * measured and a width rendered come from the same shaping. These const methods therefore change
 * the handle's state, and one font must not be used from two threads at once.
 */
#include "engine/gfx/TrueTypeFont.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/io/FileUtils.h"

namespace engine {
namespace {

// Thai text goes through HarfBuzz's Thai shaper; everything else as Latin.
bool containsThai(const std::string& utf8) {
    // Every Thai letter is U+0E00..U+0E7F, which UTF-8 writes as E0 B8 xx or E0 B9 xx.
    for (size_t i = 0; i + 1 < utf8.size(); ++i)
        if (static_cast<unsigned char>(utf8[i]) == 0xE0 && (static_cast<unsigned char>(utf8[i + 1]) == 0xB8 ||
                                                            static_cast<unsigned char>(utf8[i + 1]) == 0xB9))
            return true;
    return false;
}

}  // namespace

std::unique_ptr<TrueTypeFont> TrueTypeFont::open(const std::string& path, int pixelSize, std::string& error) {
    std::unique_ptr<TrueTypeFont> font(new TrueTypeFont());
    if (!FileUtils::shared().readFile(path, font->bytes_) || font->bytes_.empty()) {
        error = "file not found or unreadable";
        return nullptr;
    }
    // SDL does not copy the bytes, so bytes_ must not be resized or freed while the font is open.
    SDL_RWops* source = SDL_RWFromConstMem(font->bytes_.data(), static_cast<int>(font->bytes_.size()));
    // The 1 hands `source` over to SDL2_ttf, which closes it even when opening fails.
    font->font_ = source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
    if (!font->font_) {
        error = TTF_GetError();
        return nullptr;
    }
    return font;
}

TrueTypeFont::~TrueTypeFont() {
    if (font_) TTF_CloseFont(font_);
}

int TrueTypeFont::height() const {
    return TTF_FontHeight(font_);
}

int TrueTypeFont::lineSkip() const {
    return TTF_FontLineSkip(font_);
}

void TrueTypeFont::prepareFor(const std::string& utf8) const {
    // Set on every call because the handle keeps the script of the previous text. A single Thai
    // letter makes the whole line Thai.
    TTF_SetFontScriptName(font_, containsThai(utf8) ? "Thai" : "Latn");
}

int TrueTypeFont::measure(const std::string& utf8) const {
    if (utf8.empty()) return 0;
    prepareFor(utf8);
    int width = 0;
    int height = 0;
    return TTF_SizeUTF8(font_, utf8.c_str(), &width, &height) == 0 ? width : 0;
}

bool TrueTypeFont::render(const std::string& utf8, std::vector<uint8_t>& coverage, int& width) const {
    if (utf8.empty()) return false;
    prepareFor(utf8);
    // White glyphs: the blended surface's alpha is then exactly the coverage.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return false;
    // RGBA32 fixes the byte order as R, G, B, A on any platform, which puts alpha at offset 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    width = rgba->w;
    const int rows = std::min(rgba->h, height());
    // Zeroed at full height first: a shorter surface leaves clear rows at the bottom, and a taller
    // one is cut by `rows`.
    coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height()), 0);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are stepped by pitch, which may exceed width * 4. With a pitch of 64, pixel (2, 1) has
    // its alpha at 64 + 8 + 3 = 75.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            coverage[static_cast<size_t>(y) * width + x] = pixels[y * rgba->pitch + x * 4 + 3];
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine
