#include "engine/gfx/soft/Rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/soft/PackedPixel.h"
#include "engine/gfx/soft/PolygonSpans.h"
#include "engine/gfx/soft/ResampleCache.h"
#include "engine/gfx/soft/SpanPainter.h"

namespace engine {
namespace raster {
namespace {

// Corners farther than this many pixels away are not drawn: beyond it the edges' integer
// arithmetic could overflow, and nothing the game draws goes so far.
constexpr double kFarthest = 1 << 20;

PixelClip within(const PixelImage& target, const PixelClip& clip) {
    return {std::max(clip.left, 0), std::max(clip.bottom, 0), std::min(clip.right, target.width),
            std::min(clip.top, target.height)};
}

// The corners in 1/256 pixels, rounded as the GL driver rounds them; false for a corner far off
// or not a number, or texture coordinates not numbers.
bool snap(const RasterVertex (&corners)[4], SubpixelPoint (&points)[4]) {
    const double one = 1 << PolygonSpans::kSubpixelBits;
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i].x, y = corners[i].y;
        if (!(std::fabs(x) <= kFarthest && std::fabs(y) <= kFarthest)) return false;
        if (!std::isfinite(corners[i].u) || !std::isfinite(corners[i].v)) return false;
        points[i] = {std::llround(x * one), std::llround(y * one)};
    }
    return true;
}

bool nearlyEqual(float a, float b) {
    return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(a));
}

// Corner 3 is where corners 1 and 2 put it, in position and in every value: then one mapping
// serves the whole quad.
bool isParallelogram(const RasterVertex (&c)[4], const SubpixelPoint (&p)[4]) {
    return p[0].x + p[3].x == p[1].x + p[2].x && p[0].y + p[3].y == p[1].y + p[2].y &&
           nearlyEqual(c[0].u + c[3].u, c[1].u + c[2].u) && nearlyEqual(c[0].v + c[3].v, c[1].v + c[2].v) &&
           c[0].r + c[3].r == c[1].r + c[2].r && c[0].g + c[3].g == c[1].g + c[2].g &&
           c[0].b + c[3].b == c[1].b + c[2].b && c[0].a + c[3].a == c[1].a + c[2].a;
}

// The linear mapping through three corners (at their exact positions, as the driver sets up its
// values); false when they are in line.
bool lookThrough(const RasterVertex* (&v)[3], const PixelImage* texture, PixelShader shader,
                 PolygonLook& look) {
    const double x0 = v[0]->x, y0 = v[0]->y;
    const double ax = v[1]->x - x0, ay = v[1]->y - y0;
    const double bx = v[2]->x - x0, by = v[2]->y - y0;
    const double det = ax * by - bx * ay;
    if (det == 0) return false;
    const auto plane = [&](double at0, double at1, double at2) {
        Plane out;
        out.dx = ((at1 - at0) * by - (at2 - at0) * ay) / det;
        out.dy = ((at2 - at0) * ax - (at1 - at0) * bx) / det;
        out.atOrigin = at0 - out.dx * x0 - out.dy * y0;
        return out;
    };
    const double width = texture ? texture->width : 1, height = texture ? texture->height : 1;
    look.texture = texture;
    look.shader = shader;
    look.s = plane(v[0]->u * width - 0.5, v[1]->u * width - 0.5, v[2]->u * width - 0.5);
    look.t = plane(v[0]->v * height - 0.5, v[1]->v * height - 0.5, v[2]->v * height - 0.5);
    look.color[0] = plane(v[0]->r, v[1]->r, v[2]->r);
    look.color[1] = plane(v[0]->g, v[1]->g, v[2]->g);
    look.color[2] = plane(v[0]->b, v[1]->b, v[2]->b);
    look.color[3] = plane(v[0]->a, v[1]->a, v[2]->a);
    return true;
}

bool drawable(const PixelImage* texture) {
    return !texture || (texture->width > 0 && texture->height > 0 &&
                        texture->pixels.size() >= static_cast<size_t>(texture->width) * texture->height * 4);
}

// The convex polygon through `order`'s corners and the mapping of its first three; false when it
// has no area or they are in line.
template <int Count>
bool setUp(const PixelImage* texture, PixelShader shader, const RasterVertex (&corners)[4],
           const SubpixelPoint (&points)[4], const int (&order)[Count], PolygonSpans& spans,
           PolygonLook& look) {
    SubpixelPoint polygon[Count];
    for (int i = 0; i < Count; ++i) polygon[i] = points[order[i]];
    const RasterVertex* v[3] = {&corners[order[0]], &corners[order[1]], &corners[order[2]]};
    return spans.setup(polygon, Count) && lookThrough(v, texture, shader, look);
}

// A parallelogram is one polygon, corners in this order.
constexpr int kParallelogram[] = {0, 1, 3, 2};

// Fills the convex polygon through `order`'s corners with the mapping of its first three (onto
// the colour `under`, when given, in place of the target's pixels).
template <int Count>
void fill(PixelImage& target, const PixelClip& clip, const PixelImage* texture, PixelShader shader,
          ResampleCache* resamples, const RasterVertex (&corners)[4], const SubpixelPoint (&points)[4],
          const int (&order)[Count], const uint8_t* under = nullptr) {
    PolygonSpans spans;
    PolygonLook look;
    if (!setUp(texture, shader, corners, points, order, spans, look)) return;
    look.under = under;
    const PixelClip box = spans.bounds(clip);
    if (box.empty()) return;
    look.firstColumn = box.left;
    look.endColumn = box.right;
    // Kept texels span the polygon's whole box on the target, whichever part is drawn.
    const PixelClip whole = resamples && texture ? spans.bounds({0, 0, target.width, target.height}) : box;
    if (resamples && texture && resamples->worthKeeping(whole.right - whole.left, whole.top - whole.bottom)) {
        look.resamples = resamples;
        look.firstColumn = whole.left;
        look.endColumn = whole.right;
        look.firstRow = whole.bottom;
        look.endRow = whole.top;
    }
    SpanPainter painter(look);
    spans.forEachSpan(clip, [&](int y, int first, int end) {
        // The next row's pixels are fetched while this one is painted: the frame is larger than
        // the cache, and a blended pixel waits for its target.
        if (y + 1 < box.top) {
            const uint8_t* next = target.row(y + 1);
            for (int x = first; x < end; x += 16) __builtin_prefetch(next + static_cast<size_t>(x) * 4, 1);
        }
        painter.paint(target.row(y), y, first, end);
    });
}

}  // namespace

void drawQuad(PixelImage& target, const PixelClip& clip, const PixelImage* texture, PixelShader shader,
              const RasterVertex (&corners)[4], ResampleCache* resamples) {
    const PixelClip inside = within(target, clip);
    if (inside.empty()) return;
    if (!drawable(texture)) return;
    SubpixelPoint points[4];
    if (!snap(corners, points)) return;
    if (isParallelogram(corners, points)) {
        fill(target, inside, texture, shader, resamples, corners, points, kParallelogram);
    } else {
        fill(target, inside, texture, shader, resamples, corners, points, {0, 1, 2});
        fill(target, inside, texture, shader, resamples, corners, points, {2, 1, 3});
    }
}

bool covers(const PixelImage& target, const PixelClip& clip, const PixelImage* texture,
            const RasterVertex (&corners)[4]) {
    const PixelClip inside = within(target, clip);
    SubpixelPoint points[4];
    if (inside.empty() || !drawable(texture) || !snap(corners, points) || !isParallelogram(corners, points))
        return false;
    PolygonSpans spans;
    PolygonLook look;
    if (!setUp(texture, nullptr, corners, points, kParallelogram, spans, look)) return false;
    int wholeRows = 0;
    spans.forEachSpan(inside, [&](int, int first, int end) {
        if (first == inside.left && end == inside.right) ++wholeRows;
    });
    return wholeRows == inside.top - inside.bottom;
}

bool clearAndDrawQuad(PixelImage& target, const PixelClip& clip, const uint8_t (&under)[4],
                      const PixelImage* texture, const RasterVertex (&corners)[4], ResampleCache* resamples) {
    const RasterVertex& c = corners[0];
    for (const RasterVertex& other : corners)
        if (other.r != c.r || other.g != c.g || other.b != c.b || other.a != c.a) return false;
    if (!covers(target, clip, texture, corners)) return false;
    SubpixelPoint points[4];
    snap(corners, points);
    fill(target, within(target, clip), texture, nullptr, resamples, corners, points, kParallelogram, under);
    return true;
}

void clear(PixelImage& target, const PixelClip& clip, const uint8_t (&color)[4]) {
    const PixelClip inside = within(target, clip);
    if (inside.empty()) return;
    const uint32_t value = packed::load32(color);
    for (int y = inside.bottom; y < inside.top; ++y) {
        uint8_t* out = target.row(y) + static_cast<size_t>(inside.left) * 4;
        for (int x = inside.left; x < inside.right; ++x, out += 4) packed::store32(out, value);
    }
}

}  // namespace raster
}  // namespace engine
