#include "engine/gfx/Premultiply.h"

#include <cstddef>

namespace engine {
namespace {

uint8_t scaled(unsigned value, unsigned alpha) {
    return static_cast<uint8_t>((value * alpha + 127) / 255);
}

}  // namespace

Color4B premultiplied(const Color4B& c) {
    return {scaled(c.r, c.a), scaled(c.g, c.a), scaled(c.b, c.a), c.a};
}

void premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = scaled(rgba[i + c], a);
    }
}

}  // namespace engine
