/*
 * Starts one FreeType library and opens each font in it through FreeTypeFont, passing failures
 * back as a null pointer with a message in `error`.
 */
#include "engine/gfx/freetype/FreeTypeFontLoader.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/gfx/freetype/FreeTypeFont.h"

namespace engine {

std::unique_ptr<FontLoader> makeFontLoader(std::string& error) {
    return FreeTypeFontLoader::start(error);
}

std::unique_ptr<FreeTypeFontLoader> FreeTypeFontLoader::start(std::string& error) {
    FT_Library library = nullptr;
    if (FT_Error status = FT_Init_FreeType(&library)) {
        error = "FreeType did not start (error " + std::to_string(status) + ")";
        return nullptr;
    }
    return std::unique_ptr<FreeTypeFontLoader>(new FreeTypeFontLoader(library));
}

// Fonts opened here must be gone first: closing the library frees its faces, which a font's
// destructor would otherwise release again.
FreeTypeFontLoader::~FreeTypeFontLoader() {
    FT_Done_FreeType(library_);
}

std::unique_ptr<TrueTypeFont> FreeTypeFontLoader::open(std::vector<unsigned char> bytes, int pixelSize,
                                                       std::string& error) {
    return FreeTypeFont::open(library_, std::move(bytes), pixelSize, error);
}

}  // namespace engine
