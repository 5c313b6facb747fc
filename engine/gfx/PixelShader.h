// PixelShader: a program's fragment stage written for the CPU, part of the program as its GLSL is.
// A renderer without a GPU draws with it.
#pragma once

#include <cstdint>

namespace engine {

// The sampled texel and the interpolated colour in (both premultiplied RGBA), the colour to blend
// out. nullptr means the standard one: texel x colour.
using PixelShader = void (*)(const uint8_t texel[4], const uint8_t color[4], uint8_t out[4]);

}  // namespace engine
