#include "engine/gfx/Premultiply.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <thread>

#include "engine/gfx/Texture2D.h"

namespace engine {
namespace {

uint8_t scaled(unsigned value, unsigned alpha) {
    return static_cast<uint8_t>((value * alpha + 127) / 255);
}

// Pixels [first, last) of `rgba`. Red and blue share one multiplication (SWAR); (x + 128 +
// ((x + 128) >> 8)) >> 8 is (x + 127) / 255 for every product of two bytes.
void premultiplyRange(uint8_t* rgba, size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
        uint8_t* pixel = rgba + i * 4;
        const unsigned a = pixel[3];
        if (a == 255) continue;
        uint32_t value;
        std::memcpy(&value, pixel, 4);
        uint32_t rb = (value & 0x00FF00FFu) * a + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t g = ((value >> 8) & 0xFFu) * a + 0x80u;
        g = ((g + (g >> 8)) >> 8) & 0xFFu;
        value = rb | (g << 8) | (value & 0xFF000000u);
        std::memcpy(pixel, &value, 4);
    }
}

// Below this a thread costs more than it saves.
constexpr size_t kPixelsPerThread = 1 << 20;
constexpr unsigned kMostThreads = 4;

}  // namespace

Color4B premultiplied(const Color4B& c) {
    return {scaled(c.r, c.a), scaled(c.g, c.a), scaled(c.b, c.a), c.a};
}

void premultiply(std::vector<uint8_t>& rgba) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the SWAR masks take red as the low byte");
    const size_t pixels = rgba.size() / 4;
    // The first screen's atlases are premultiplied on the main thread just before its first frame
    // (some 10 million texels): shared out, that wait shrinks by the number of cores.
    const unsigned threads = static_cast<unsigned>(std::min<size_t>(
        {pixels / kPixelsPerThread + 1, kMostThreads, std::max(1u, std::thread::hardware_concurrency())}));
    const size_t share = (pixels + threads - 1) / threads;
    std::thread helpers[kMostThreads];
    for (unsigned t = 1; t < threads; ++t)
        helpers[t] = std::thread(premultiplyRange, rgba.data(), t * share, std::min(pixels, (t + 1) * share));
    premultiplyRange(rgba.data(), 0, std::min(pixels, share));
    for (unsigned t = 1; t < threads; ++t) helpers[t].join();
}

std::vector<uint8_t> premultipliedTexelsOf(Texture2D& texture) {
    std::vector<uint8_t> texels = texture.getPath().empty() ? texture.getPixels() : texture.takePixels();
    premultiply(texels);
    return texels;
}

}  // namespace engine
