// Rasterizer: the software renderer's pixel work: textured quads filled the way a GL driver fills
// them (pixel centres, two triangles, bilinear sampling clamped to the edge, premultiplied
// "over" blending), clears, and the per-pixel stage a program may replace.
#pragma once

#include <cstdint>

#include "engine/gfx/PixelShader.h"
#include "engine/gfx/soft/PixelImage.h"

namespace engine {

class ResampleCache;

// One corner of a quad: target pixels from the bottom-left corner, premultiplied colour, texture
// coordinates 0..1 (v = 0 is the texture's row 0).
struct RasterVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

namespace raster {

// Draws the quad with corners bottom-left, bottom-right, top-left, top-right (triangles 0,1,2 and
// 2,1,3) onto `target`, only inside `clip` (and the target). `texture` nullptr samples one opaque
// white texel. Pixels whose centres are inside are covered, a centre on an edge by the quad to its
// right or above, so quads sharing an edge cover each pixel once. Quads with no area, a corner
// more than 2^20 pixels away, a coordinate that is not a number, or a texture without texels draw
// nothing. With `resamples`, an upright quad drawn again as before paints from the texels kept
// there (the same pixels); `texture` must then be forgotten there whenever its texels change.
void drawQuad(PixelImage& target, const PixelClip& clip, const PixelImage* texture, PixelShader shader,
              const RasterVertex (&corners)[4], ResampleCache* resamples = nullptr);
// True when drawQuad would paint every pixel of `target` inside `clip`: a parallelogram (one
// polygon) with a texture it can draw whose pixel centres take in all of them.
bool covers(const PixelImage& target, const PixelClip& clip, const PixelImage* texture,
            const RasterVertex (&corners)[4]);
// Clearing `clip` to the premultiplied colour `under` and then drawing the quad, in one pass that
// only writes the target: for a quad that covers the clip, of one colour (the same at every
// corner) with the standard stage. False, with nothing drawn, for any other quad.
bool clearAndDrawQuad(PixelImage& target, const PixelClip& clip, const uint8_t (&under)[4],
                      const PixelImage* texture, const RasterVertex (&corners)[4],
                      ResampleCache* resamples = nullptr);
// Sets every pixel inside `clip` to the premultiplied colour.
void clear(PixelImage& target, const PixelClip& clip, const uint8_t (&color)[4]);

}  // namespace raster
}  // namespace engine
