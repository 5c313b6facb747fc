#include "engine/gfx/soft/SpanPainter.h"

#include <algorithm>
#include <cmath>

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

// Writes a finished source pixel: nothing to do when it is fully transparent, no read of the
// target when it is opaque.
inline void put(uint8_t* out, uint64_t src) {
    if (src == 0) return;
    packed::store(out, packed::alpha(src) == 255 ? src : packed::over(src, packed::load(out)));
}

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

    uint64_t next() {
        const int64_t x = s_ >> kFractionBits, y = t_ >> kFractionBits;
        const auto fx = static_cast<unsigned>(s_ >> (kFractionBits - 8)) & 255;
        const auto fy = static_cast<unsigned>(t_ >> (kFractionBits - 8)) & 255;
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
    static size_t clampTo(int64_t i, int64_t last) { return static_cast<size_t>(std::clamp<int64_t>(i, 0, last)); }

    const uint8_t* pixels_;
    int64_t lastX_, lastY_;
    size_t stride_;
    int64_t s_, t_, ds_, dt_;
};

// ---- colour stages: shade(texel) gives the pixel to blend, then moves to the next one ---------

struct WhiteColor {
    WhiteColor(const PolygonLook&, double, double) {}
    uint64_t shade(uint64_t texel) { return texel; }
};

// r = g = b = a: a white tinted only by opacity, one product for all channels.
struct GreyColor {
    GreyColor(const PolygonLook& look, double, double) : level_(channel(look.color[3].atOrigin)) {}
    uint64_t shade(uint64_t texel) { return packed::scale(texel, level_); }
    unsigned level_;
};

struct FlatColor {
    FlatColor(const PolygonLook& look, double, double) {
        uint8_t bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = channel(look.color[i].atOrigin);
        color_ = packed::fromBytes(bytes);
    }
    uint64_t shade(uint64_t texel) { return packed::modulate(texel, color_); }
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
    uint64_t shade(uint64_t texel) { return packed::modulate(texel, nextColor()); }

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
void paintSpan(const PolygonLook& look, uint8_t* row, int y, int first, int end) {
    const double x = first + 0.5, centreY = y + 0.5;
    Texels texels(look, x, centreY);
    Color color(look, x, centreY);
    for (uint8_t* out = row + static_cast<size_t>(first) * 4, *stop = row + static_cast<size_t>(end) * 4; out != stop;
         out += 4)
        put(out, color.shade(texels.next()));
}

template <class Texels>
SpanPainter::Paint withColor(const PolygonLook& look) {
    if (look.shader) return &paintSpan<Texels, ShadedColor>;
    for (const Plane& plane : look.color)
        if (!plane.flat()) return &paintSpan<Texels, VaryingColor>;
    const double r = look.color[0].atOrigin, g = look.color[1].atOrigin, b = look.color[2].atOrigin,
                 a = look.color[3].atOrigin;
    if (channel(r) == 255 && channel(g) == 255 && channel(b) == 255 && channel(a) == 255)
        return &paintSpan<Texels, WhiteColor>;
    if (channel(r) == channel(a) && channel(g) == channel(a) && channel(b) == channel(a))
        return &paintSpan<Texels, GreyColor>;
    return &paintSpan<Texels, FlatColor>;
}

}  // namespace

SpanPainter::SpanPainter(const PolygonLook& look)
    : look_(look), paint_(look.texture ? withColor<BilinearTexels>(look) : withColor<WhiteTexels>(look)) {}

}  // namespace engine
