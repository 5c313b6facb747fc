// SpanPainter: what one polygon of a quad paints along a row of pixels: texels sampled as GL
// samples them (bilinear, clamped to the edge), times the colour or through a program's stage,
// blended "over" the target. The loop for the quad's case is chosen once, not per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/soft/PackedPixel.h"
#include "engine/gfx/soft/PixelImage.h"
#include "engine/gfx/soft/Rasterizer.h"
#include "engine/gfx/soft/ResampleCache.h"

namespace engine {

// A value linear across the polygon, by target pixel position.
struct Plane {
    double atOrigin = 0, dx = 0, dy = 0;
    double at(double x, double y) const { return atOrigin + dx * x + dy * y; }
    bool flat() const { return dx == 0 && dy == 0; }
};

// Everything a polygon's pixels depend on.
struct PolygonLook {
    const PixelImage* texture = nullptr;  // nullptr: one opaque white texel
    PixelShader shader = nullptr;
    Plane s, t;                          // texel coordinates: u * width - 0.5, v * height - 0.5
    Plane color[4];                      // premultiplied r, g, b, a in 0..255
    int firstColumn = 0, endColumn = 0;  // the pixel columns it may touch
    // Where an upright polygon's sampled texels may be kept, with the rows of its whole box
    // (firstColumn..endColumn then spanning the box, not only the part drawn).
    ResampleCache* resamples = nullptr;
    int firstRow = 0, endRow = 0;
    // Premultiplied bytes every pixel is painted "over" in place of the target's own, which are
    // then only written: a clear left out under a polygon covering all of it. Only with a colour
    // the same for every texel and no program.
    const uint8_t* under = nullptr;
};

class SpanPainter {
public:
    explicit SpanPainter(const PolygonLook& look);
    SpanPainter(const SpanPainter&) = delete;
    SpanPainter& operator=(const SpanPainter&) = delete;

    // Paints pixels first..end-1 of row `y`, whose pixels start at `row`.
    void paint(uint8_t* row, int y, int first, int end) { paint_(*this, row, y, first, end); }

    using Paint = void (*)(SpanPainter&, uint8_t* row, int y, int first, int end);
    // For an upright polygon: the texel column each pixel column samples from, with the one after
    // it, and their weights.
    struct Column {
        packed::PixelPair weights;
        uint32_t left;
    };

    const PolygonLook& look() const { return look_; }
    const Column* columns(int first) const { return columns_ + (first - look_.firstColumn); }
    // For kept texels found by their placement: the column table, built when a row is first
    // sampled.
    void needColumns() {
        if (!columns_) buildColumns();
    }
    // For a texel-aligned copy: the texel column pixel column `first` copies.
    uint32_t copiedColumn(int first) const {
        return copiedColumn_ + static_cast<uint32_t>(first - look_.firstColumn);
    }
    // Room for one row of texels, widened (four lanes each).
    uint16_t* rowTexels() { return rowTexels_; }
    // Room for one row of sampled texels, one a pixel column.
    uint8_t* sampledRow() { return sampledRow_; }
    // The kept texels this polygon paints from, if any.
    ResampleCache::Resample* resample() const { return resample_; }

private:
    bool upright() const;
    // Fills columns_; true when every pixel column copies one texel column, left to right.
    bool buildColumns();
    // Looks for kept texels sampled as this polygon samples; true when there are some. By
    // placement first, then (with the column table built) by sampling.
    ResampleCache::Placement placement() const;
    bool findPlacedResample(const PixelImage* texture);
    bool findResample(const PixelImage* texture);
    void padTexture();

    PolygonLook look_;
    PixelImage padded_;  // a texture narrower or shorter than two texels, widened to two
    // Both in this thread's scratch, which the next painter reuses.
    Column* columns_ = nullptr;
    uint32_t copiedColumn_ = 0;
    uint16_t* rowTexels_ = nullptr;
    uint8_t* sampledRow_ = nullptr;
    ResampleCache::Resample* resample_ = nullptr;
    Paint paint_;
};

}  // namespace engine
