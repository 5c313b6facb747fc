// WindowRows: a row of the software renderer's picture (bytes r, g, b, a; opaque) written into
// a window's memory in the byte order X11 and most window systems keep (b, g, r, a), one pass.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

// One pixel's bytes, or four pixels' in a vector, with red and blue swapped.
template <typename Pixels>
Pixels redBlueSwapped(Pixels v) {
    return (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
}

inline void copyRowRedBlueSwapped(const uint8_t* from, uint8_t* to, int width) {
    // Four pixels a step in the compiler's portable vectors (SSE2, NEON), then the rest: a
    // full-screen frame is a million of them.
    using FourPixels = uint32_t __attribute__((vector_size(16)));
    int x = 0;
    for (; x + 4 <= width; x += 4, from += 16, to += 16) {
        FourPixels v;
        std::memcpy(&v, from, 16);
        v = redBlueSwapped(v);
        std::memcpy(to, &v, 16);
    }
    for (; x < width; ++x, from += 4, to += 4) {
        uint32_t v;
        std::memcpy(&v, from, 4);
        v = redBlueSwapped(v);
        std::memcpy(to, &v, 4);
    }
}

}  // namespace engine
