/*
 * Compares the premultiplying of a whole RGBA buffer with a plain one-channel formula, first over
 * every pair of channel value and alpha, then over a buffer large enough to be split between
 * threads. The buffer is changed in place, so each test keeps the original to work out what to
 * expect.
 */
#include "engine/gfx/Premultiply.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Adding 127 before the division rounds to the nearest whole: 3 at alpha 128 is 384 / 255 = 1.51,
// and (384 + 127) / 255 gives 2.
uint8_t expected(unsigned value, unsigned alpha) {
    return static_cast<uint8_t>((value * alpha + 127) / 255);
}

TEST(PremultiplyTest, EveryChannelValueAtEveryAlphaRoundsAsTheColourDoes) {
    std::vector<uint8_t> rgba;
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned v = 0; v < 256; ++v) {
            // Each channel its own value, so a carry from one into the next would show.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v),
                                     static_cast<uint8_t>(v ^ 0x5A), static_cast<uint8_t>(a)});
        }
    }
    std::vector<uint8_t> done = rgba;
    engine::premultiply(done);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) ASSERT_EQ(done[i + c], expected(rgba[i + c], a)) << "pixel " << i / 4;
        ASSERT_EQ(done[i + 3], a);
        // The single-colour function has to agree with the buffer one to the last bit.
        const engine::Color4B colour =
            engine::premultiplied({rgba[i], rgba[i + 1], rgba[i + 2], static_cast<uint8_t>(a)});
        ASSERT_EQ(colour.r, done[i]);
        ASSERT_EQ(colour.g, done[i + 1]);
        ASSERT_EQ(colour.b, done[i + 2]);
    }
}

TEST(PremultiplyTest, AnImageSharedOutOverThreadsIsDoneToTheLastPixel) {
    // Over the size that is shared out, and not a multiple of the shares.
    const size_t pixels = (3 << 20) + 7;
    std::vector<uint8_t> rgba(pixels * 4);
    // The fixed seed gives the same bytes on each run, so a failing pixel can be found again.
    std::mt19937 random(7);
    for (uint8_t& byte : rgba) byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> done = rgba;
    engine::premultiply(done);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            ASSERT_EQ(done[i + c], expected(rgba[i + c], rgba[i + 3])) << "pixel " << i / 4;
    }
}

}  // namespace
