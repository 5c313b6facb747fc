#include "engine/gfx/soft/SpanPainter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/gfx/soft/PackedPixel.h"

namespace engine {
namespace {

// Texel coordinates step in 1/65536 texels; values are held where the steps cannot overflow.
constexpr int kFractionBits = 16;
constexpr double kFarthest = 1 << 30;

int64_t fixed(double value) {
    return static_cast<int64_t>(std::lround(std::clamp(value, -kFarthest, kFarthest) * (1 << kFractionBits)));
}

uint8_t channel(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// A target row's pixel `x`.
inline uint8_t* pixel(uint8_t* row, int x) { return row + static_cast<size_t>(x) * 4; }

// Writes a finished source pixel: nothing to do when it is fully transparent, no read of the
// target when it is opaque.
[[gnu::always_inline]] inline void put(uint8_t* out, uint64_t src) {
    if (src == 0) return;
    packed::store(out, packed::alpha(src) == 255 ? src : packed::over(src, packed::load(out)));
}

int64_t texelIndex(int64_t fixedCoordinate) { return fixedCoordinate >> kFractionBits; }
unsigned texelWeight(int64_t fixedCoordinate) {
    return static_cast<unsigned>(fixedCoordinate >> (kFractionBits - 8)) & 255;
}
size_t clampTo(int64_t i, int64_t last) { return static_cast<size_t>(std::clamp<int64_t>(i, 0, last)); }

// ---- texel sources: next() gives the texel of the next pixel along the row --------------------

struct WhiteTexels {
    WhiteTexels(const PolygonLook&, double, double) {}
    uint64_t next() { return packed::kOpaqueWhite; }
};

class BilinearTexels {
public:
    BilinearTexels(const PolygonLook& look, double x, double y)
        : pixels_(look.texture->pixels.data()),
          lastX_(look.texture->width - 1),
          lastY_(look.texture->height - 1),
          stride_(static_cast<size_t>(look.texture->width) * 4),
          s_(fixed(look.s.at(x, y))),
          t_(fixed(look.t.at(x, y))),
          ds_(fixed(look.s.dx)),
          dt_(fixed(look.t.dx)) {}

    [[gnu::always_inline]] uint64_t next() {
        const int64_t x = texelIndex(s_), y = texelIndex(t_);
        const unsigned fx = texelWeight(s_), fy = texelWeight(t_);
        s_ += ds_;
        t_ += dt_;
        const size_t left = clampTo(x, lastX_) * 4, right = clampTo(x + 1, lastX_) * 4;
        const uint8_t* bottom = pixels_ + clampTo(y, lastY_) * stride_;
        const uint8_t* top = pixels_ + clampTo(y + 1, lastY_) * stride_;
        const uint64_t low = packed::lerp(packed::load(bottom + left), packed::load(bottom + right), fx);
        const uint64_t high = packed::lerp(packed::load(top + left), packed::load(top + right), fx);
        return packed::lerp(low, high, fy);
    }

private:
    const uint8_t* pixels_;
    int64_t lastX_, lastY_;
    size_t stride_;
    int64_t s_, t_, ds_, dt_;
};

// ---- colour stages: shade(texel) gives the pixel to blend, then moves to the next one ---------

struct WhiteColor {
    WhiteColor(const PolygonLook&, double, double) {}
    [[gnu::always_inline]] uint64_t shade(uint64_t texel) { return texel; }
};

// r = g = b = a: a white tinted only by opacity, one product for all channels.
struct GreyColor {
    GreyColor(const PolygonLook& look, double, double) : level_(channel(look.color[3].atOrigin)) {}
    [[gnu::always_inline]] uint64_t shade(uint64_t texel) { return packed::scale(texel, level_); }
    unsigned level_;
};

struct FlatColor {
    FlatColor(const PolygonLook& look, double, double) {
        uint8_t bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = channel(look.color[i].atOrigin);
        color_ = packed::fromBytes(bytes);
    }
    [[gnu::always_inline]] uint64_t shade(uint64_t texel) { return packed::modulate(texel, color_); }
    uint64_t color_;
};

// Colours that change across the polygon, stepped in 1/65536.
class VaryingColor {
public:
    VaryingColor(const PolygonLook& look, double x, double y) {
        for (int i = 0; i < 4; ++i) {
            // Half a unit up front, so dropping the fraction rounds.
            value_[i] = fixed(std::clamp(look.color[i].at(x, y), 0.0, 255.0) + 0.5);
            step_[i] = fixed(look.color[i].dx);
        }
    }
    [[gnu::always_inline]] uint64_t shade(uint64_t texel) { return packed::modulate(texel, nextColor()); }

protected:
    uint64_t nextColor() {
        uint64_t color = 0;
        for (int i = 0; i < 4; ++i) {
            color |= static_cast<uint64_t>(std::clamp<int64_t>(value_[i] >> kFractionBits, 0, 255)) << (16 * i);
            value_[i] += step_[i];
        }
        return color;
    }

private:
    int64_t value_[4], step_[4];
};

// A program's own stage in place of texel x colour.
class ShadedColor : VaryingColor {
public:
    ShadedColor(const PolygonLook& look, double x, double y) : VaryingColor(look, x, y), shader_(look.shader) {}
    uint64_t shade(uint64_t texel) {
        uint8_t texelBytes[4], colorBytes[4], out[4];
        packed::toBytes(texel, texelBytes);
        packed::toBytes(nextColor(), colorBytes);
        shader_(texelBytes, colorBytes, out);
        return packed::fromBytes(out);
    }

private:
    PixelShader shader_;
};

// ---- the loops --------------------------------------------------------------------------------

template <class Texels, class Color>
void paintSampled(const PolygonLook& look, uint8_t* row, int y, int first, int end) {
    const double x = first + 0.5, centreY = y + 0.5;
    Texels texels(look, x, centreY);
    Color color(look, x, centreY);
    for (uint8_t *out = pixel(row, first), *stop = pixel(row, end); out != stop; out += 4)
        put(out, color.shade(texels.next()));
}

// Any texel coordinates.
template <class Color>
struct SampledLoop {
    static void paint(SpanPainter& painter, uint8_t* row, int y, int first, int end) {
        paintSampled<BilinearTexels, Color>(painter.look(), row, y, first, end);
    }
};

// No texture: the colour alone.
template <class Color>
struct UntexturedLoop {
    static void paint(SpanPainter& painter, uint8_t* row, int y, int first, int end) {
        paintSampled<WhiteTexels, Color>(painter.look(), row, y, first, end);
    }
};

// One colour, no texture.
void paintSolid(SpanPainter& painter, uint8_t* row, int, int first, int end) {
    const PolygonLook& look = painter.look();
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = channel(look.color[i].atOrigin);
    const uint64_t src = packed::fromBytes(bytes);
    if (packed::alpha(src) == 255) {
        const uint32_t value = packed::gather(src);
        for (uint8_t *out = pixel(row, first), *stop = pixel(row, end); out != stop; out += 4)
            packed::store32(out, value);
        return;
    }
    if (src == 0) return;
    for (uint8_t *out = pixel(row, first), *stop = pixel(row, end); out != stop; out += 4)
        packed::store(out, packed::over(src, packed::load(out)));
}

// The texture's two rows a pixel row samples between, and how far between.
struct TexelRows {
    const uint8_t* bottom;
    const uint8_t* top;
    unsigned weight;

    TexelRows(const PolygonLook& look, int y) {
        const PixelImage& texture = *look.texture;
        const int64_t t = fixed(look.t.at(0, y + 0.5));
        const int64_t last = texture.height - 1;
        bottom = texture.row(static_cast<int>(clampTo(texelIndex(t), last)));
        top = texture.row(static_cast<int>(clampTo(texelIndex(t) + 1, last)));
        weight = texelWeight(t);
    }
};

// Upright: every pixel of a column samples the same texel columns and every pixel of a row the
// same texel rows, so a row's texels are blended between their two rows once, then across.
template <class Color>
struct UprightLoop {
    static void paint(SpanPainter& painter, uint8_t* row, int y, int first, int end) {
        const TexelRows rows(painter.look(), y);
        const SpanPainter::Column* columns = painter.columns(first);
        const int count = end - first;
        const uint32_t lowest = std::min(columns[0].left, columns[count - 1].left);
        const uint32_t highest = std::max(columns[0].right, columns[count - 1].right);
        uint64_t* texels = painter.rowTexels();
        for (uint32_t c = lowest; c <= highest; ++c)
            texels[c] = packed::lerp(packed::load(rows.bottom + c * 4), packed::load(rows.top + c * 4), rows.weight);
        Color color(painter.look(), first + 0.5, y + 0.5);
        uint8_t* out = pixel(row, first);
        for (int i = 0; i < count; ++i, out += 4) {
            const SpanPainter::Column& column = columns[i];
            put(out, color.shade(packed::lerp(texels[column.left], texels[column.right], column.weight)));
        }
    }
};

// Upright, one texel a pixel, pixel centres on texel centres across: rows that are on texel
// centres too copy texels as they are.
template <class Color>
struct CopyLoop {
    static void paint(SpanPainter& painter, uint8_t* row, int y, int first, int end) {
        const TexelRows rows(painter.look(), y);
        if (rows.weight != 0) return UprightLoop<Color>::paint(painter, row, y, first, end);
        const uint8_t* in = rows.bottom + static_cast<size_t>(painter.columns(first)->left) * 4;
        Color color(painter.look(), first + 0.5, y + 0.5);
        for (uint8_t *out = pixel(row, first), *stop = pixel(row, end); out != stop; out += 4, in += 4) {
            const uint32_t texel = packed::load32(in);
            if (std::is_same<Color, WhiteColor>::value && texel >> 24 == 255) {
                packed::store32(out, texel);
            } else {
                put(out, color.shade(packed::spread(texel)));
            }
        }
    }
};

template <template <class> class Loop>
SpanPainter::Paint withColor(const PolygonLook& look) {
    if (look.shader) return &Loop<ShadedColor>::paint;
    for (const Plane& plane : look.color)
        if (!plane.flat()) return &Loop<VaryingColor>::paint;
    const unsigned r = channel(look.color[0].atOrigin), g = channel(look.color[1].atOrigin),
                   b = channel(look.color[2].atOrigin), a = channel(look.color[3].atOrigin);
    if (r == a && g == a && b == a) return a == 255 ? &Loop<WhiteColor>::paint : &Loop<GreyColor>::paint;
    return &Loop<FlatColor>::paint;
}

}  // namespace

SpanPainter::SpanPainter(const PolygonLook& look) : look_(look) {
    if (!look.texture) {
        paint_ = withColor<UntexturedLoop>(look);
        if (paint_ == &UntexturedLoop<WhiteColor>::paint || paint_ == &UntexturedLoop<GreyColor>::paint ||
            paint_ == &UntexturedLoop<FlatColor>::paint)
            paint_ = &paintSolid;
    } else if (upright()) {
        paint_ = buildColumns() ? withColor<CopyLoop>(look) : withColor<UprightLoop>(look);
    } else {
        paint_ = withColor<SampledLoop>(look);
    }
}

bool SpanPainter::upright() const {
    return look_.s.dy == 0 && look_.t.dx == 0 && look_.endColumn > look_.firstColumn;
}

bool SpanPainter::buildColumns() {
    const int64_t last = look_.texture->width - 1;
    columns_.resize(static_cast<size_t>(look_.endColumn - look_.firstColumn));
    bool copies = true;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int64_t s = fixed(look_.s.at(look_.firstColumn + static_cast<double>(i) + 0.5, 0));
        Column& column = columns_[i];
        column.left = static_cast<uint32_t>(clampTo(texelIndex(s), last));
        column.right = static_cast<uint32_t>(clampTo(texelIndex(s) + 1, last));
        column.weight = texelWeight(s);
        copies = copies && column.weight == 0 && (i == 0 || column.left == columns_[i - 1].left + 1);
    }
    rowTexels_.resize(static_cast<size_t>(look_.texture->width));
    return copies;
}

}  // namespace engine
