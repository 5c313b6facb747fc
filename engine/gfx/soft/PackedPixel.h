// PackedPixel: RGBA8 pixels widened to 16 bits a channel in the compiler's portable vectors (SSE2
// on x86-64, NEON on ARM), so the rasterizer's lerps, products and blends work on all channels of
// one pixel, or of two side by side, in one go. Lanes follow memory order: r, g, b, a.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace packed {

// One pixel in lanes 0-3 (the others are not looked at), or two: the left one in lanes 0-3.
using Pixel = uint16_t __attribute__((vector_size(16)));
using PixelPair = Pixel;

constexpr Pixel kOpaqueWhite = {255, 255, 255, 255};

// ---- loads and stores ------------------------------------------------------------------------

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline bool opaque(uint32_t bytes) {
    return reinterpret_cast<const uint8_t*>(&bytes)[3] == 255;
}

// Widening and narrowing are single instructions on SSE2; elsewhere the compiler is left to it.
#if defined(__SSE2__)
inline Pixel load(const uint8_t* p) {
    return reinterpret_cast<Pixel>(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(load32(p))), _mm_setzero_si128()));
}
// The pixel at `p` and the one after it.
inline PixelPair loadPair(const uint8_t* p) {
    return reinterpret_cast<Pixel>(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128()));
}
// The pixel's bytes as load32 reads them, channels over 255 saturated.
inline uint32_t narrow(Pixel x) {
    const __m128i v = reinterpret_cast<__m128i>(x);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}
#else
inline Pixel load(const uint8_t* p) {
    return Pixel{p[0], p[1], p[2], p[3], 0, 0, 0, 0};
}
inline PixelPair loadPair(const uint8_t* p) {
    return Pixel{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
}
inline uint32_t narrow(Pixel x) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(x[i] < 255 ? x[i] : 255);
    return load32(bytes);
}
#endif
inline void store(uint8_t* p, Pixel x) {
    store32(p, narrow(x));
}

// Four pixels at `p`: the left two in `low`, the right two in `high`; and stored back, saturated.
#if defined(__SSE2__)
inline void loadFour(const uint8_t* p, PixelPair& low, PixelPair& high) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    low = reinterpret_cast<Pixel>(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
    high = reinterpret_cast<Pixel>(_mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
}
inline void storeFour(uint8_t* p, PixelPair low, PixelPair high) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_packus_epi16(reinterpret_cast<__m128i>(low), reinterpret_cast<__m128i>(high)));
}
// Both pixels of the pair, saturated.
inline void storePair(uint8_t* p, PixelPair pair) {
    const __m128i v = reinterpret_cast<__m128i>(pair);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
}
#else
inline void storePair(uint8_t* p, PixelPair pair) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(pair[i] < 255 ? pair[i] : 255);
}
inline void loadFour(const uint8_t* p, PixelPair& low, PixelPair& high) {
    low = loadPair(p);
    high = loadPair(p + 8);
}
inline void storeFour(uint8_t* p, PixelPair low, PixelPair high) {
    storePair(p, low);
    storePair(p + 8, high);
}
#endif
// Four pixels' bytes at `p`, for telling cheaply that they are all opaque or all clear.
struct FourBytes {
    uint64_t low, high;
    explicit FourBytes(const uint8_t* p) {
        std::memcpy(&low, p, 8);
        std::memcpy(&high, p + 8, 8);
    }
    bool opaque() const {
        constexpr uint64_t kAlphas = 0xff000000ff000000ull;  // little-endian: a is the top byte
        return (low & high & kAlphas) == kAlphas;
    }
    bool clear() const { return (low | high) == 0; }
};
// Pixels kept widened, four lanes each, packed tight: two at `p` in one load, and stored back.
inline PixelPair loadWidePair(const uint16_t* p) {
    PixelPair pair;
    std::memcpy(&pair, p, sizeof pair);
    return pair;
}
inline void storeWidePair(uint16_t* p, PixelPair pair) {
    std::memcpy(p, &pair, sizeof pair);
}
inline void storeWide(uint16_t* p, Pixel x) {
    std::memcpy(p, &x, sizeof x / 2);
}

// ---- arithmetic (every channel at once) ------------------------------------------------------

// Each channel's product (at most 255 * 255) divided by 255, rounded to nearest.
inline Pixel div255(Pixel products) {
    const Pixel x = products + 128;
    return (x + (x >> 8)) >> 8;
}
// Every channel times `m` (0..255) / 255, rounded.
inline Pixel scale(Pixel x, uint16_t m) {
    return div255(x * m);
}
// Channel by channel: x * c / 255, rounded.
inline Pixel modulate(Pixel x, Pixel c) {
    return div255(x * c);
}
// The weights that blend a pair's left pixel into its right one by w (0..256): 256 - w in the
// left's lanes, w in the right's, looked up rather than built lane by lane.
struct PairWeights {
    alignas(16) uint16_t byWeight[257][8];
    constexpr PairWeights() : byWeight() {
        for (int w = 0; w <= 256; ++w) {
            for (int lane = 0; lane < 4; ++lane) {
                byWeight[w][lane] = static_cast<uint16_t>(256 - w);
                byWeight[w][lane + 4] = static_cast<uint16_t>(w);
            }
        }
    }
};
inline PixelPair pairWeights(unsigned w) {
    static constexpr PairWeights table;
    PixelPair weights;
    std::memcpy(&weights, table.byWeight[w], sizeof weights);
    return weights;
}
// a + (b - a) * w / 256 for all lanes, w in 0..256, rounded; the weights set up once for a run
// of lerps by the same w.
class Lerp {
public:
    explicit Lerp(unsigned w) {
        const PixelPair weights = pairWeights(w);
        toA_ = __builtin_shufflevector(weights, weights, 0, 1, 2, 3, 0, 1, 2, 3);
        toB_ = __builtin_shufflevector(weights, weights, 4, 5, 6, 7, 4, 5, 6, 7);
    }
    Pixel operator()(Pixel a, Pixel b) const { return (a * toA_ + b * toB_ + 128) >> 8; }

private:
    Pixel toA_, toB_;
};
inline Pixel lerp(Pixel a, Pixel b, unsigned w) {
    return Lerp(w)(a, b);
}
// A pair's two pixels blended by their weights.
inline Pixel across(PixelPair pair, PixelPair weights) {
    const PixelPair products = pair * weights;
    const Pixel right = __builtin_shufflevector(products, products, 4, 5, 6, 7, 4, 5, 6, 7);
    return (products + right + 128) >> 8;
}
// Two pairs' pixels blended by their weights: the first pair's pixel in lanes 0-3, the second's
// in 4-7.
inline PixelPair acrossTwo(PixelPair first, PixelPair firstWeights, PixelPair second,
                           PixelPair secondWeights) {
    const PixelPair a = first * firstWeights, b = second * secondWeights;
    const PixelPair lefts = __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11);
    const PixelPair rights = __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
    return (lefts + rights + 128) >> 8;
}
// Premultiplied "over": src + dst * (255 - src.a) / 255. Channels a program made brighter than
// their alpha go past 255 here; narrow() saturates them.
inline Pixel over(Pixel src, Pixel dst) {
    return src + scale(dst, static_cast<uint16_t>(255 - src[3]));
}
// "over" for both pixels of a pair, each by its own alpha (at most 255). A clear source gives dst
// and an opaque one src, exactly: no pixel needs a branch.
inline PixelPair overPair(PixelPair src, PixelPair dst) {
    const PixelPair alphas = __builtin_shufflevector(src, src, 3, 3, 3, 3, 7, 7, 7, 7);
    return src + div255(dst * (255 - alphas));
}

}  // namespace packed
}  // namespace engine
