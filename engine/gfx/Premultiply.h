// Premultiply: colours as every renderer draws them, multiplied by their alpha (see
// ShaderProgram.h), rounded the same way for texels and for node colours.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

Color4B premultiplied(const Color4B& color);
// Every RGBA pixel of `rgba` in place.
void premultiply(std::vector<uint8_t>& rgba);

}  // namespace engine
