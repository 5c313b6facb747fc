// WindowRows: a row of the software renderer's picture (bytes r, g, b, a; opaque) written into
// a window's memory in the byte order X11 and most window systems keep (b, g, r, a), one pass.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

inline void copyRowRedBlueSwapped(const uint8_t* from, uint8_t* to, int width) {
    for (int x = 0; x < width; ++x, from += 4, to += 4) {
        uint32_t v;
        std::memcpy(&v, from, 4);
        v = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
        std::memcpy(to, &v, 4);
    }
}

}  // namespace engine
