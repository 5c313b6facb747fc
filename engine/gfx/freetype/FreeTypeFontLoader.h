// FreeTypeFontLoader: runs one FreeType library and opens FreeTypeFonts in it.
#pragma once

#include "engine/gfx/FontLoader.h"

struct FT_LibraryRec_;

namespace engine {

class FreeTypeFontLoader final : public FontLoader {
public:
    // nullptr with `error` set when FreeType does not start.
    static std::unique_ptr<FreeTypeFontLoader> start(std::string& error);
    ~FreeTypeFontLoader() override;
    FreeTypeFontLoader(const FreeTypeFontLoader&) = delete;
    FreeTypeFontLoader& operator=(const FreeTypeFontLoader&) = delete;

    std::unique_ptr<TrueTypeFont> open(std::vector<unsigned char> bytes, int pixelSize,
                                       std::string& error) override;

private:
    explicit FreeTypeFontLoader(FT_LibraryRec_* library) : library_(library) {}
    FT_LibraryRec_* library_;
};

}  // namespace engine
