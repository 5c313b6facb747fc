// SpanPainter: what one polygon of a quad paints along a row of pixels: texels sampled as GL
// samples them (bilinear, clamped to the edge), times the colour or through a program's stage,
// blended "over" the target. The loop for the quad's case is chosen once, not per pixel.
#pragma once

#include <cstdint>

#include "engine/gfx/soft/PixelImage.h"
#include "engine/gfx/soft/Rasterizer.h"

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
    Plane s, t;                           // texel coordinates: u * width - 0.5, v * height - 0.5
    Plane color[4];                       // premultiplied r, g, b, a in 0..255
    double extent = 0;                    // the polygon's larger side, in pixels
};

class SpanPainter {
public:
    explicit SpanPainter(const PolygonLook& look);

    // Paints pixels first..end-1 of row `y`, whose pixels start at `row`.
    void paint(uint8_t* row, int y, int first, int end) const { paint_(look_, row, y, first, end); }

    using Paint = void (*)(const PolygonLook&, uint8_t* row, int y, int first, int end);

private:
    PolygonLook look_;
    Paint paint_;
};

}  // namespace engine
