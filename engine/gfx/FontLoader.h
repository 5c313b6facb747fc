// FontLoader: the font backend's door. It turns a font file's bytes into a TrueTypeFont at a pixel
// size; the build links exactly one backend, which defines makeFontLoader().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/TrueTypeFont.h"

namespace engine {

class FontLoader {
public:
    virtual ~FontLoader() = default;
    // nullptr with `error` set when the bytes are not a font or the size cannot be set.
    virtual std::unique_ptr<TrueTypeFont> open(std::vector<unsigned char> bytes, int pixelSize,
                                               std::string& error) = 0;
};

// The linked backend's loader; nullptr with `error` set when its library does not start.
std::unique_ptr<FontLoader> makeFontLoader(std::string& error);

}  // namespace engine
