// RasterQuads: quads for the rasterizer's tests and benchmark, built the way the engine builds a
// sprite's (corners bottom-left, bottom-right, top-left, top-right, one colour), and patterned
// premultiplied textures to draw with.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/gfx/soft/PixelImage.h"
#include "engine/gfx/soft/Rasterizer.h"

namespace rastertest {

struct Quad {
    engine::RasterVertex corners[4];
};

struct Rgba {
    uint8_t r, g, b, a;
};

constexpr Rgba kOpaqueWhite{255, 255, 255, 255};

// Texture coordinates u0..u1 left to right and v0..v1 bottom to top (u1 < u0 mirrors).
struct Source {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// The rectangle `width` x `height` turned `degrees` anticlockwise about its centre (cx, cy).
inline Quad turned(float cx, float cy, float width, float height, float degrees, Rgba color = kOpaqueWhite,
                   Source source = {}) {
    const float radians = degrees * 3.14159265f / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    const float offsets[4][2] = {{-width / 2, -height / 2},
                                 {width / 2, -height / 2},
                                 {-width / 2, height / 2},
                                 {width / 2, height / 2}};
    const float uv[4][2] = {
        {source.u0, source.v0}, {source.u1, source.v0}, {source.u0, source.v1}, {source.u1, source.v1}};
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        const float dx = offsets[i][0], dy = offsets[i][1];
        quad.corners[i] = {cx + dx * c - dy * s,
                           cy + dx * s + dy * c,
                           color.r,
                           color.g,
                           color.b,
                           color.a,
                           uv[i][0],
                           uv[i][1]};
    }
    return quad;
}

// The upright rectangle with its bottom-left corner at (x, y).
inline Quad upright(float x, float y, float width, float height, Rgba color = kOpaqueWhite,
                    Source source = {}) {
    Quad quad = turned(0, 0, width, height, 0, color, source);
    for (engine::RasterVertex& corner : quad.corners) {
        corner.x = x + (corner.x + width / 2);
        corner.y = y + (corner.y + height / 2);
    }
    return quad;
}

// Premultiplied texels that differ from each neighbour in every channel, a third of them
// translucent.
inline engine::PixelImage pattern(int width, int height) {
    engine::PixelImage image;
    image.resize(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* texel = image.row(y) + x * 4;
            const unsigned a = (x + 2 * y) % 3 == 0 ? 96 + (x * 37 + y * 11) % 128 : 255;
            const unsigned rgb[3] = {(x * 53u + y * 17u) % 256, (x * 29u + y * 71u + 90) % 256,
                                     (x * y * 13u + 40) % 256};
            for (int c = 0; c < 3; ++c) texel[c] = static_cast<uint8_t>((rgb[c] * a + 127) / 255);
            texel[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

inline engine::PixelImage filled(int width, int height, Rgba color) {
    engine::PixelImage image;
    image.resize(width, height);
    const uint8_t bytes[4] = {color.r, color.g, color.b, color.a};
    engine::raster::clear(image, {0, 0, width, height}, bytes);
    return image;
}

}  // namespace rastertest
