// Premultiply: colours as every renderer draws them, multiplied by their alpha (see
// ShaderProgram.h), rounded the same way for texels and for node colours.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Texture2D;

Color4B premultiplied(const Color4B& color);
// Every RGBA pixel of `rgba` in place.
void premultiply(std::vector<uint8_t>& rgba);
// A renderer's own copy of `texture`'s pixels, premultiplied. A file's image is never read back
// or changed in place, so its pixels are taken: the renderer's copy becomes the only one.
std::vector<uint8_t> premultipliedTexelsOf(Texture2D& texture);

}  // namespace engine
