// PackedPixel: one RGBA8 pixel spread over a 64-bit word, 16 bits a channel (r lowest, a highest),
// so the rasterizer's lerps, products and blends work on all four channels in one go without
// carrying from one channel into the next.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine {
namespace packed {

constexpr uint64_t kLow8 = 0x00FF00FF00FF00FFull;  // each channel's low byte
constexpr uint64_t kHalf = 0x0080008000800080ull;  // 128 in every channel
constexpr uint64_t kOpaqueWhite = kLow8;

// ---- loads and stores ------------------------------------------------------------------------

// r in the low byte whatever the machine's byte order.
inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}
inline void store32(uint8_t* p, uint32_t v) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    std::memcpy(p, &v, 4);
}
inline uint64_t spread(uint32_t v) {
    uint64_t x = v;
    x = (x | x << 16) & 0x0000FFFF0000FFFFull;
    return (x | x << 8) & kLow8;
}
inline uint32_t gather(uint64_t x) {
    x &= kLow8;
    x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
    return static_cast<uint32_t>(x | x >> 16);
}
inline uint64_t load(const uint8_t* p) { return spread(load32(p)); }
inline void store(uint8_t* p, uint64_t x) { store32(p, gather(x)); }
inline uint64_t fromBytes(const uint8_t (&c)[4]) { return load(c); }
inline void toBytes(uint64_t x, uint8_t (&c)[4]) { store(c, x); }
inline unsigned alpha(uint64_t x) { return static_cast<unsigned>(x >> 48); }

// ---- arithmetic (every channel at once) ------------------------------------------------------

// Each channel's 16-bit product (at most 255 * 255) divided by 255, rounded to nearest.
inline uint64_t div255(uint64_t products) {
    const uint64_t x = products + kHalf;
    return ((x + ((x >> 8) & kLow8)) >> 8) & kLow8;
}
// Every channel times `m` (0..255) / 255, rounded.
inline uint64_t scale(uint64_t x, unsigned m) { return div255(x * m); }
// Channel by channel: x * c / 255, rounded.
inline uint64_t modulate(uint64_t x, uint64_t c) {
    const uint64_t lane = 0xFFFFull;
    uint64_t products = 0;
    for (int shift = 0; shift < 64; shift += 16) products |= ((x >> shift & lane) * (c >> shift & lane)) << shift;
    return div255(products);
}
// a + (b - a) * w / 256, w in 0..256, rounded.
inline uint64_t lerp(uint64_t a, uint64_t b, unsigned w) {
    return ((a * (256 - w) + b * w + kHalf) >> 8) & kLow8;
}
// Premultiplied "over": src + dst * (255 - src.a) / 255; channels a program made brighter than
// their alpha saturate at 255.
inline uint64_t over(uint64_t src, uint64_t dst) {
    const uint64_t sum = src + scale(dst, 255 - alpha(src));
    const uint64_t carried = (sum >> 8) & 0x0001000100010001ull;
    return (sum | carried * 0xFF) & kLow8;
}

}  // namespace packed
}  // namespace engine
