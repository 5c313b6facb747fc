// WindowRows: a row of the software renderer's picture (bytes r, g, b, a; opaque) written into
// a window's memory in the byte order X11 and most window systems keep (b, g, r, a), one pass.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

inline void copyRowRedBlueSwapped(const uint8_t* from, uint8_t* to, int width) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: a full-screen frame is a million of them.
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
    const __m128i low = _mm_set1_epi32(0xff);
    for (; x + 4 <= width; x += 4, from += 16, to += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i swapped = _mm_or_si128(_mm_and_si128(v, greenAlpha),
                                             _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                                          _mm_slli_epi32(_mm_and_si128(v, low), 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), swapped);
    }
#endif
    for (; x < width; ++x, from += 4, to += 4) {
        uint32_t v;
        std::memcpy(&v, from, 4);
        v = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
        std::memcpy(to, &v, 4);
    }
}

}  // namespace engine
