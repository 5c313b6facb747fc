#include "engine/gfx/soft/SpanPainter.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace engine {
namespace {

using packed::Pixel;
using packed::PixelPair;

// Texel coordinates and colours step in 1/65536; values and steps are held where stepping along
// the widest row cannot overflow (no texture has 2^24 texels across).
constexpr int kFractionBits = 16;
constexpr double kFarthest = 1 << 30;
constexpr double kLargestStep = 1 << 24;

// Within low..high; NaN (from a polygon too thin to set up) goes to low.
double bounded(double value, double low, double high) {
    return value > high ? high : (value > low ? value : low);
}

// Rounded to nearest by hand: the library's rounding is a call, this is one instruction.
int64_t fixedWithin(double value, double limit) {
    const double scaled = bounded(value, -limit, limit) * (1 << kFractionBits);
    return static_cast<int64_t>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
}
int64_t fixed(double value) {
    return fixedWithin(value, kFarthest);
}
int64_t fixedStep(double value) {
    return fixedWithin(value, kLargestStep);
}

uint16_t channel(double value) {
    return static_cast<uint16_t>(bounded(value, 0, 255) + 0.5);
}

// A target row's pixel `x`.
inline uint8_t* pixel(uint8_t* row, int x) {
    return row + static_cast<size_t>(x) * 4;
}

// Writes a finished source pixel: nothing to do when it is fully transparent, no read of the
// target when it is opaque.
[[gnu::always_inline]] inline void put(uint8_t* out, Pixel src) {
    const uint32_t bytes = packed::narrow(src);
    if (bytes == 0) return;
    packed::store32(out,
                    packed::opaque(bytes) ? bytes : packed::narrow(packed::over(src, packed::load(out))));
}

// Where a fixed-point texel coordinate samples: the first of two neighbouring texels (both inside
// 0..last, last >= 1) and how far towards the second. Off either end the pair is the end one's,
// with all the weight on the end texel: as clamping both neighbours to the edge does.
struct Neighbours {
    int64_t first;
    uint16_t weight;

    Neighbours(int64_t coordinate, int64_t last)
        : first(coordinate >> kFractionBits),
          weight(static_cast<uint16_t>(static_cast<unsigned>(coordinate >> (kFractionBits - 8)) & 255)) {
        if (first < 0) {
            first = 0;
            weight = 0;
        } else if (first >= last) {
            first = last - 1;
            weight = 256;
        }
    }
};

// ---- texel sources: next() gives the texel of the next pixel along the row --------------------

class BilinearTexels {
public:
    BilinearTexels(const PolygonLook& look, double x, double y)
        : pixels_(look.texture->pixels.data()),
          lastX_(look.texture->width - 1),
          lastY_(look.texture->height - 1),
          stride_(static_cast<size_t>(look.texture->width) * 4),
          s_(fixed(look.s.at(x, y))),
          t_(fixed(look.t.at(x, y))),
          ds_(fixedStep(look.s.dx)),
          dt_(fixedStep(look.t.dx)) {}

    [[gnu::always_inline]] Pixel next() {
        PixelPair weights;
        const PixelPair columns = nextColumns(weights);
        return packed::across(columns, weights);
    }
    // The next two pixels' texels, stored at `out`.
    [[gnu::always_inline]] void nextTwo(uint8_t* out) {
        PixelPair firstWeights, secondWeights;
        const PixelPair first = nextColumns(firstWeights), second = nextColumns(secondWeights);
        packed::storePair(out, packed::acrossTwo(first, firstWeights, second, secondWeights));
    }

private:
    // The next pixel's two texel columns, each blended between its two rows, and the weights
    // that blend them across.
    [[gnu::always_inline]] PixelPair nextColumns(PixelPair& weights) {
        const Neighbours across(s_, lastX_), up(t_, lastY_);
        s_ += ds_;
        t_ += dt_;
        const uint8_t* bottom =
            pixels_ + static_cast<size_t>(up.first) * stride_ + static_cast<size_t>(across.first) * 4;
        weights = packed::pairWeights(across.weight);
        return packed::lerp(packed::loadPair(bottom), packed::loadPair(bottom + stride_), up.weight);
    }

    const uint8_t* pixels_;
    int64_t lastX_, lastY_;
    size_t stride_;
    int64_t s_, t_, ds_, dt_;
};

// ---- colour stages: shade(texel) gives the pixel to blend, then moves to the next one ---------

// Colours the same for every texel say so (kPerTexel) and shade two texels at once (shadePair).
struct WhiteColor {
    static constexpr bool kPerTexel = true;
    WhiteColor(const PolygonLook&, double, double) {}
    [[gnu::always_inline]] Pixel shade(Pixel texel) { return texel; }
    [[gnu::always_inline]] PixelPair shadePair(PixelPair texels) { return texels; }
};

// r = g = b = a: a white tinted only by opacity, one product for all channels.
struct GreyColor {
    static constexpr bool kPerTexel = true;
    GreyColor(const PolygonLook& look, double, double) : level_(channel(look.color[3].atOrigin)) {}
    [[gnu::always_inline]] Pixel shade(Pixel texel) { return packed::scale(texel, level_); }
    [[gnu::always_inline]] PixelPair shadePair(PixelPair texels) { return packed::scale(texels, level_); }
    uint16_t level_;
};

Pixel flatColorOf(const PolygonLook& look) {
    return Pixel{channel(look.color[0].atOrigin), channel(look.color[1].atOrigin),
                 channel(look.color[2].atOrigin), channel(look.color[3].atOrigin)};
}

struct FlatColor {
    static constexpr bool kPerTexel = true;
    FlatColor(const PolygonLook& look, double, double) {
        const Pixel c = flatColorOf(look);
        color_ = __builtin_shufflevector(c, c, 0, 1, 2, 3, 0, 1, 2, 3);
    }
    [[gnu::always_inline]] Pixel shade(Pixel texel) { return packed::modulate(texel, color_); }
    [[gnu::always_inline]] PixelPair shadePair(PixelPair texels) { return packed::modulate(texels, color_); }
    PixelPair color_;  // the colour in both halves
};

// Colours that change across the polygon, stepped in 1/65536.
class VaryingColor {
public:
    static constexpr bool kPerTexel = false;
    VaryingColor(const PolygonLook& look, double x, double y) {
        for (int i = 0; i < 4; ++i) {
            // Half a unit up front, so dropping the fraction rounds.
            value_[i] = fixed(bounded(look.color[i].at(x, y), 0, 255) + 0.5);
            step_[i] = fixedStep(look.color[i].dx);
        }
    }
    [[gnu::always_inline]] Pixel shade(Pixel texel) { return packed::modulate(texel, nextColor()); }

protected:
    Pixel nextColor() {
        Pixel color;
        for (int i = 0; i < 4; ++i) {
            color[i] = static_cast<uint16_t>(std::clamp<int64_t>(value_[i] >> kFractionBits, 0, 255));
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
    using VaryingColor::kPerTexel;
    ShadedColor(const PolygonLook& look, double x, double y)
        : VaryingColor(look, x, y), shader_(look.shader) {}
    Pixel shade(Pixel texel) {
        uint8_t texelBytes[4], colorBytes[4], out[4];
        packed::store(texelBytes, texel);
        packed::store(colorBytes, nextColor());
        shader_(texelBytes, colorBytes, out);
        return packed::load(out);
    }

private:
    PixelShader shader_;
};

// ---- the loops --------------------------------------------------------------------------------

// Texels already sampled, one a pixel, shaded and blended "over" one colour in place of the
// target's pixels (which are only written): a clear left out, see PolygonLook::under.
template <class Color>
void shadeTexelsOnto(const uint8_t* in, uint8_t* out, uint8_t* stop, Color& color, Pixel under) {
    const PixelPair underPair = __builtin_shufflevector(under, under, 0, 1, 2, 3, 0, 1, 2, 3);
    for (; stop - out >= 16; out += 16, in += 16) {
        if (std::is_same<Color, WhiteColor>::value && packed::FourBytes(in).opaque()) {
            std::memcpy(out, in, 16);
            continue;
        }
        PixelPair low, high;
        packed::loadFour(in, low, high);
        packed::storeFour(out, packed::overPair(color.shadePair(low), underPair),
                          packed::overPair(color.shadePair(high), underPair));
    }
    for (; out != stop; out += 4, in += 4)
        packed::store(out, packed::over(color.shade(packed::load(in)), under));
}

// Texels already sampled, one a pixel, shaded and blended. A colour the same for every texel
// goes four pixels at a time with no branch a pixel (skipping four clear texels, and copying four
// opaque ones under white); one that steps along the row, or a program's stage, sees every texel,
// even a clear one. With `under` (a colour the same for every texel only), onto that colour.
template <class Color>
void shadeTexels(const uint8_t* in, uint8_t* out, uint8_t* stop, Color& color, const uint8_t* under) {
    if constexpr (Color::kPerTexel) {
        if (under) return shadeTexelsOnto(in, out, stop, color, packed::load(under));
        for (; stop - out >= 16; out += 16, in += 16) {
            const packed::FourBytes texels(in);
            if (texels.clear()) continue;
            if (std::is_same<Color, WhiteColor>::value && texels.opaque()) {
                std::memcpy(out, in, 16);
                continue;
            }
            PixelPair low, high, underLow, underHigh;
            packed::loadFour(in, low, high);
            packed::loadFour(out, underLow, underHigh);
            packed::storeFour(out, packed::overPair(color.shadePair(low), underLow),
                              packed::overPair(color.shadePair(high), underHigh));
        }
    }
    for (; out != stop; out += 4, in += 4) {
        const uint32_t texel = packed::load32(in);
        if (std::is_same<Color, WhiteColor>::value && packed::opaque(texel)) {
            packed::store32(out, texel);
        } else if (texel != 0 || !Color::kPerTexel) {
            put(out, color.shade(packed::load(in)));
        }
    }
}

// Any texel coordinates: the row's texels sampled, then shaded and blended.
template <class Color>
struct SampledLoop {
    static void paint(SpanPainter& painter, uint8_t* row, int y, int first, int end) {
        const double x = first + 0.5, centreY = y + 0.5;
        BilinearTexels texels(painter.look(), x, centreY);
        uint8_t* const sampled = painter.sampledRow();
        uint8_t *in = sampled, *const stop = sampled + static_cast<size_t>(end - first) * 4;
        for (; stop - in >= 8; in += 8) texels.nextTwo(in);
        if (in != stop) packed::store(in, texels.next());
        Color color(painter.look(), x, centreY);
        shadeTexels(sampled, pixel(row, first), pixel(row, end), color, painter.look().under);
    }
};

// No texture: the colour alone.
template <class Color>
struct UntexturedLoop {
    static void paint(SpanPainter& painter, uint8_t* row, int y, int first, int end) {
        const double x = first + 0.5, centreY = y + 0.5;
        Color color(painter.look(), x, centreY);
        for (uint8_t *out = pixel(row, first), *stop = pixel(row, end); out != stop; out += 4)
            put(out, color.shade(packed::kOpaqueWhite));
    }
};

// One colour, no texture.
void paintSolid(SpanPainter& painter, uint8_t* row, int, int first, int end) {
    const PolygonLook& look = painter.look();
    const Pixel src = flatColorOf(look);
    // Onto one colour, every pixel comes out the same.
    const uint32_t value =
        look.under ? packed::narrow(packed::over(src, packed::load(look.under))) : packed::narrow(src);
    if (value == 0 && !look.under) return;
    uint8_t* out = pixel(row, first);
    uint8_t* const stop = pixel(row, end);
    if (look.under || packed::opaque(value)) {
        for (; out != stop; out += 4) packed::store32(out, value);
        return;
    }
    const PixelPair srcPair = __builtin_shufflevector(src, src, 0, 1, 2, 3, 0, 1, 2, 3);
    for (; stop - out >= 16; out += 16) {
        PixelPair low, high;
        packed::loadFour(out, low, high);
        packed::storeFour(out, packed::overPair(srcPair, low), packed::overPair(srcPair, high));
    }
    for (; out != stop; out += 4) packed::store(out, packed::over(src, packed::load(out)));
}

// The texture's two rows a pixel row of an upright polygon samples between.
struct TexelRows {
    const uint8_t* bottom;
    const uint8_t* top;
    uint16_t weight;
    const uint8_t* exact;  // the row itself when the pixels' centres are on its texels' centres

    TexelRows(const PolygonLook& look, int y) {
        const PixelImage& texture = *look.texture;
        const int64_t t = fixed(look.t.at(0, y + 0.5));
        const Neighbours up(t, texture.height - 1);
        bottom = texture.row(static_cast<int>(up.first));
        top = texture.row(static_cast<int>(up.first) + 1);
        weight = up.weight;
        const int64_t texelRow = t >> kFractionBits;
        const bool centred =
            (t & ((1 << kFractionBits) - 1)) == 0 && texelRow >= 0 && texelRow < texture.height;
        exact = centred ? texture.row(static_cast<int>(texelRow)) : nullptr;
    }
};

// The sampled texels of pixels first..end-1 of row `y` of an upright polygon, stored at `out`, one
// a pixel: every pixel of a column samples the same texel columns and every pixel of a row the
// same texel rows, so a row's texels are blended between their two rows once, then across, two
// pixels at a time.
void sampleRow(SpanPainter& painter, int y, int first, int end, uint8_t* out) {
    const TexelRows rows(painter.look(), y);
    const SpanPainter::Column* columns = painter.columns(first);
    const int count = end - first;
    const uint32_t lowest = std::min(columns[0].left, columns[count - 1].left);
    const uint32_t highest = std::max(columns[0].left, columns[count - 1].left) + 1;
    uint16_t* texels = painter.rowTexels();
    const packed::Lerp upwards(rows.weight);
    uint32_t c = lowest;
    for (; c < highest; c += 2) {
        const PixelPair bottom = packed::loadPair(rows.bottom + c * 4),
                        top = packed::loadPair(rows.top + c * 4);
        packed::storeWidePair(texels + c * 4, upwards(bottom, top));
    }
    if (c == highest) {
        const Pixel bottom = packed::load(rows.bottom + c * 4), top = packed::load(rows.top + c * 4);
        packed::storeWide(texels + c * 4, upwards(bottom, top));
    }
    int i = 0;
    for (; i + 2 <= count; i += 2, out += 8) {
        const SpanPainter::Column &left = columns[i], &right = columns[i + 1];
        packed::storePair(out,
                          packed::acrossTwo(packed::loadWidePair(texels + left.left * 4), left.weights,
                                            packed::loadWidePair(texels + right.left * 4), right.weights));
    }
    if (i < count)
        packed::store(out,
                      packed::across(packed::loadWidePair(texels + columns[i].left * 4), columns[i].weights));
}

template <class Color>
struct UprightLoop {
    static void paint(SpanPainter& painter, uint8_t* row, int y, int first, int end) {
        uint8_t* const sampled = painter.sampledRow();
        sampleRow(painter, y, first, end, sampled);
        Color color(painter.look(), first + 0.5, y + 0.5);
        shadeTexels(sampled, pixel(row, first), pixel(row, end), color, painter.look().under);
    }
};

// Upright, drawn before the same way: the kept texels, the row sampled into them when first used.
template <class Color>
struct CachedLoop {
    static void paint(SpanPainter& painter, uint8_t* row, int y, int first, int end) {
        const PolygonLook& look = painter.look();
        ResampleCache::Resample& kept = *painter.resample();
        const int keptRow = y - look.firstRow;
        if (!kept.filled[keptRow]) {
            painter.needColumns();
            sampleRow(painter, y, look.firstColumn, look.endColumn, kept.texels.row(keptRow));
            kept.filled[keptRow] = true;
        }
        Color color(look, first + 0.5, y + 0.5);
        shadeTexels(kept.texels.row(keptRow) + static_cast<size_t>(first - look.firstColumn) * 4,
                    pixel(row, first), pixel(row, end), color, look.under);
    }
};

// Upright, one texel a pixel, pixel centres on texel centres across: rows whose centres are on
// texel centres too copy texels as they are.
template <class Color>
struct CopyLoop {
    static void paint(SpanPainter& painter, uint8_t* row, int y, int first, int end) {
        const TexelRows rows(painter.look(), y);
        if (!rows.exact) return UprightLoop<Color>::paint(painter, row, y, first, end);
        const uint8_t* in = rows.exact + static_cast<size_t>(painter.copiedColumn(first)) * 4;
        Color color(painter.look(), first + 0.5, y + 0.5);
        shadeTexels(in, pixel(row, first), pixel(row, end), color, painter.look().under);
    }
};

template <template <class> class Loop>
SpanPainter::Paint withColor(const PolygonLook& look) {
    if (look.shader) return &Loop<ShadedColor>::paint;
    for (const Plane& plane : look.color)
        if (!plane.flat()) return &Loop<VaryingColor>::paint;
    const Pixel c = flatColorOf(look);
    if (c[0] == c[3] && c[1] == c[3] && c[2] == c[3])
        return c[3] == 255 ? &Loop<WhiteColor>::paint : &Loop<GreyColor>::paint;
    return &Loop<FlatColor>::paint;
}

// A frame paints hundreds of quads, one painter each: their column tables and texel rows live in
// one scratch per thread that only grows, rather than being allocated and zeroed every time.
struct Scratch {
    std::vector<SpanPainter::Column> columns;
    std::vector<uint16_t> rowTexels;
    std::vector<uint8_t> sampledRow;
    std::vector<uint64_t> columnSampling, rowSampling;  // as ResampleCache names them
};

Scratch& scratch() {
    thread_local Scratch kept;
    return kept;
}

template <typename T>
T* atLeast(std::vector<T>& items, size_t count) {
    if (items.size() < count) items.resize(count);
    return items.data();
}

}  // namespace

SpanPainter::SpanPainter(const PolygonLook& look) : look_(look) {
    if (!look.texture) {
        const bool flat = std::all_of(std::begin(look.color), std::end(look.color),
                                      [](const Plane& p) { return p.flat(); });
        paint_ = look.shader ? &UntexturedLoop<ShadedColor>::paint
                 : flat      ? &paintSolid
                             : &UntexturedLoop<VaryingColor>::paint;
        return;
    }
    padTexture();
    sampledRow_ = atLeast(scratch().sampledRow,
                          static_cast<size_t>(std::max(look.endColumn - look.firstColumn, 0)) * 4);
    if (upright()) {
        paint_ = findPlacedResample(look.texture) ? withColor<CachedLoop>(look)
                 : buildColumns()                 ? withColor<CopyLoop>(look)
                 : findResample(look.texture)     ? withColor<CachedLoop>(look)
                                                  : withColor<UprightLoop>(look);
    } else {
        paint_ = withColor<SampledLoop>(look);
    }
}

void SpanPainter::padTexture() {
    const PixelImage& texture = *look_.texture;
    if (texture.width >= 2 && texture.height >= 2) return;
    // Clamped to the edge, one texel across samples the same as two alike.
    padded_.resize(std::max(texture.width, 2), std::max(texture.height, 2));
    for (int y = 0; y < padded_.height; ++y)
        for (int x = 0; x < padded_.width; ++x)
            std::memcpy(padded_.row(y) + x * 4,
                        texture.row(std::min(y, texture.height - 1)) + std::min(x, texture.width - 1) * 4, 4);
    look_.texture = &padded_;
}

bool SpanPainter::upright() const {
    return look_.s.dy == 0 && look_.t.dx == 0 && look_.endColumn > look_.firstColumn;
}

bool SpanPainter::buildColumns() {
    const int64_t last = look_.texture->width - 1;
    const auto count = static_cast<size_t>(look_.endColumn - look_.firstColumn);
    columns_ = atLeast(scratch().columns, count);
    bool copies = true;
    for (size_t i = 0; i < count; ++i) {
        const int64_t s = fixed(look_.s.at(look_.firstColumn + static_cast<double>(i) + 0.5, 0));
        const Neighbours neighbours(s, last);
        columns_[i] = {packed::pairWeights(neighbours.weight), static_cast<uint32_t>(neighbours.first)};
        const int64_t texel = s >> kFractionBits;
        if (i == 0) copiedColumn_ = static_cast<uint32_t>(std::max<int64_t>(texel, 0));
        copies = copies && (s & ((1 << kFractionBits) - 1)) == 0 && texel >= 0 && texel <= last &&
                 texel == copiedColumn_ + static_cast<int64_t>(i);
    }
    rowTexels_ = atLeast(scratch().rowTexels, static_cast<size_t>(look_.texture->width) * 4);
    return copies;
}

namespace {
// A texel pair (by its first) and the weight between them (0..256).
uint64_t samplingOf(int64_t first, uint16_t weight) {
    return static_cast<uint64_t>(first) << 16 | weight;
}
}  // namespace

ResampleCache::Placement SpanPainter::placement() const {
    ResampleCache::Placement placed;
    placed.source = look_.texture;
    const Plane* planes[2] = {&look_.s, &look_.t};
    double* into[2] = {placed.s, placed.t};
    for (int i = 0; i < 2; ++i) {
        into[i][0] = planes[i]->atOrigin;
        into[i][1] = planes[i]->dx;
        into[i][2] = planes[i]->dy;
    }
    const int box[4] = {look_.firstColumn, look_.endColumn, look_.firstRow, look_.endRow};
    std::copy(std::begin(box), std::end(box), placed.box);
    return placed;
}

// A padded texture is this painter's own: nothing kept could be named by it.
bool SpanPainter::findPlacedResample(const PixelImage* texture) {
    if (!look_.resamples || look_.texture != texture) return false;
    resample_ = look_.resamples->findPlaced(placement());
    return resample_ != nullptr;
}

bool SpanPainter::findResample(const PixelImage* texture) {
    if (!look_.resamples || look_.texture != texture) return false;
    Scratch& kept = scratch();
    const int64_t lastRow = texture->height - 1;
    kept.columnSampling.resize(static_cast<size_t>(look_.endColumn - look_.firstColumn));
    for (size_t i = 0; i < kept.columnSampling.size(); ++i)
        kept.columnSampling[i] = samplingOf(columns_[i].left, columns_[i].weights[4]);  // the right's
    kept.rowSampling.resize(static_cast<size_t>(std::max(look_.endRow - look_.firstRow, 0)));
    for (size_t i = 0; i < kept.rowSampling.size(); ++i) {
        const double y = look_.firstRow + static_cast<double>(i) + 0.5;
        const Neighbours up(fixed(look_.t.at(0, y)), lastRow);
        kept.rowSampling[i] = samplingOf(up.first, up.weight);
    }
    resample_ = look_.resamples->find(*texture, kept.columnSampling, kept.rowSampling);
    if (resample_) look_.resamples->place(*resample_, placement());
    return resample_ != nullptr;
}

}  // namespace engine
