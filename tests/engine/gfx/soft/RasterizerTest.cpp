/*
 * Checks the software rasterizer's pixels in two ways: against a GL driver within a small
 * tolerance, and against exact arithmetic and rules that need no driver. Most tests walk a table
 * of cases: quads built with upright or turned are drawn by raster::drawQuad into a picture filled
 * beforehand, and the bytes are then compared. The driver comparison draws each case a second time
 * through GlQuadReference and is skipped where no GL context can be made. Each test makes its own
 * images, so the tests do not depend on their order. Colours and texels are premultiplied except
 * where a test deliberately breaks that.
 */
#include "engine/gfx/soft/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/gfx/soft/GlQuadReference.h"
#include "tests/engine/gfx/soft/RasterQuads.h"

namespace rastertest {
namespace {

using engine::PixelClip;
using engine::PixelImage;
namespace raster = engine::raster;

// Opaque, so blending a premultiplied colour over it leaves alpha at 255, and with unequal
// channels, so that swapped ones would show.
constexpr Rgba kBackground{40, 70, 100, 255};

// Returns the largest difference among the four channels. The bytes are promoted to int before
// subtracting, so 3 against 5 gives 2 and not a wrapped 254.
int channelDifference(const PixelImage& a, const PixelImage& b, int x, int y) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a.row(y)[x * 4 + c] - b.row(y)[x * 4 + c]));
    return worst;
}

// Comparing pixels as text makes a failed check print channel values, and lets tables give the
// expected pixel as a plain string.
std::string pixelText(const PixelImage& image, int x, int y) {
    const uint8_t* p = image.row(y) + x * 4;
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
}

// ---- against the GL driver ---------------------------------------------------------------------

constexpr int kSide = 64;
// Rounding differs a little from the driver's fixed point; a pixel further off than this is
// counted as covered by one and not the other.
constexpr int kTolerance = 3;
// The driver clips corners off the target, which moves the edges by a few thousandths of a pixel:
// a centre that close to an edge may then fall on the other side (two such pixels here, out of
// the 4,096 a case compares).
constexpr int kMostEdgePixelsDiffering = 3;

struct TextureSize {
    int width = 0, height = 0;  // 0 x 0: no texture
};

// The clip is left, bottom, right, top, with right and top exclusive; the default takes in the
// whole target.
struct GlCase {
    const char* name;
    TextureSize texture;
    Quad quad;
    PixelClip clip = {0, 0, kSide, kSide};
};

// Each of these colours is premultiplied, with no channel above its alpha. This one is white at
// about half strength, so it fades a texture without tinting it.
const Rgba kHalfGrey{128, 128, 128, 128};
const Rgba kTint{200, 100, 50, 220};
const Rgba kGreen{30, 200, 90, 255};
const Rgba kTranslucentBlue{0, 0, 100, 128};

std::vector<GlCase> glCases() {
    // Sizes and positions are picked to hit particular paths and ties. For the 45 degree case the
    // side 28.2842712 is 20 * sqrt(2), so the half diagonal is 20 and the corners fall at 12.5 and
    // 52.5 on the axes through 32.5, exactly on pixel centres. Edges at 10.5 or 9.5 likewise run
    // through centres, where a tie rule has to decide which side owns the pixel.
    std::vector<GlCase> cases = {
        {"upright 1:1 copy", {16, 16}, upright(8, 8, 16, 16)},
        {"1:1 across, between texel rows", {16, 16}, upright(8, 8.3f, 16, 16, kHalfGrey)},
        {"1:1 copy, clipped on the left", {16, 16}, upright(-5, 8, 16, 16, kTint)},
        {"upright 4x magnified", {8, 8}, upright(5, 7, 32, 32)},
        {"upright 0.5x minified", {32, 32}, upright(10, 12, 16, 16)},
        {"texture one texel wide", {1, 8}, turned(30, 30, 20, 30, 10)},
        {"texture one texel high, upright", {8, 1}, upright(9, 7, 30, 20, kTint)},
        {"upright scaled at fractional position", {16, 16}, upright(3.3f, 10.7f, 37.6f, 21.2f)},
        {"edges through pixel centres", {16, 16}, upright(10.5f, 9.5f, 20, 25)},
        {"rotated 30 degrees", {16, 16}, turned(32, 32, 30, 24, 30)},
        {"rotated 90 degrees", {16, 16}, turned(31, 33, 20, 28, 90)},
        {"rotated 45 degrees, corners on pixel centres",
         {16, 16},
         turned(32.5f, 32.5f, 28.2842712f, 28.2842712f, 45)},
        {"mirrored source", {16, 16}, upright(8, 8, 32, 24, kOpaqueWhite, {1, 0, 0, 1})},
        {"mirrored vertically, rotated", {16, 16}, turned(30, 30, 32, 24, 200, kOpaqueWhite, {0, 1, 1, 0})},
        {"a sub-rectangle of the texture",
         {32, 32},
         turned(30, 34, 40, 30, 12, kOpaqueWhite, {0.25f, 0.125f, 0.75f, 0.625f})},
        {"tiny quad", {16, 16}, upright(10.2f, 10.1f, 0.7f, 0.6f)},
        {"sliver", {16, 16}, turned(30, 30, 50, 0.6f, 20)},
        {"partly off the target", {16, 16}, turned(-4, 50, 40, 40, 15)},
        {"clip box", {16, 16}, turned(32, 32, 70, 70, 10), {10, 12, 40, 33}},
        {"semi-transparent colour", {16, 16}, turned(32, 30, 40, 30, 20, kHalfGrey)},
        {"tinted colour", {16, 16}, upright(6.5f, 4.25f, 40, 50, kTint)},
        {"solid colour", {}, turned(32, 32, 40, 20, 33, kGreen)},
        {"solid translucent colour", {}, upright(4.5f, 8, 50, 40.5f, kTranslucentBlue)},
    };
    GlCase gradient{"colour across the quad", {}, upright(4, 6, 50, 40)};
    gradient.quad.corners[1].r = 0;
    gradient.quad.corners[2].g = 10;
    // Position and texture coordinates are what upright gave already (4 + 50, 6 + 40 and 1, 1), so
    // only the colour changes and the quad stays a rectangle. Alpha 200 is not below any colour
    // channel, which keeps it premultiplied.
    gradient.quad.corners[3] = {54, 46, 90, 10, 200, 200, 1, 1};
    cases.push_back(gradient);
    // push_back stored a copy, so the same object can be renamed and given a texture without
    // altering the case already in the list.
    gradient.name = "colour across a texture";
    gradient.texture = {16, 16};
    cases.push_back(gradient);
    GlCase turnedGradient{"colour across a turned texture", {16, 16}, turned(30, 34, 40, 30, 50, kTint)};
    turnedGradient.quad.corners[0].g = 0;
    // 220 equals the tint's alpha, the highest value a premultiplied channel may take.
    turnedGradient.quad.corners[3].g = 220;
    cases.push_back(turnedGradient);
    // Corner 3 pulled in: no single mapping, drawn as its two triangles.
    GlCase trapezoid{"general quad", {16, 16}, turned(32, 32, 40, 36, 8, kHalfGrey)};
    trapezoid.quad.corners[3].x -= 12.3f;
    trapezoid.quad.corners[3].y -= 5.6f;
    cases.push_back(trapezoid);
    return cases;
}

TEST(RasterizerTest, DrawsWhatTheGlDriverDraws) {
    std::string error;
    std::unique_ptr<GlQuadReference> gl = GlQuadReference::create(kSide, kSide, error);
    if (!gl) GTEST_SKIP() << "no GL driver to compare with: " << error;
    const uint8_t background[4] = {kBackground.r, kBackground.g, kBackground.b, kBackground.a};
    // How many pixels differ by 0, 1, 2, 3 and more per channel, and where the most.
    int differing[kTolerance + 2] = {};
    // Starting below zero makes the very first pixel count as the worst so far, so the printed
    // line names a place even if every pixel agrees.
    int worst = -1;
    std::string worstAt;
    for (const GlCase& test : glCases()) {
        SCOPED_TRACE(test.name);
        const PixelImage texture = pattern(test.texture.width, test.texture.height);
        // A null source makes both sides draw the colour alone; the 0 x 0 pattern made for such a
        // case is not used.
        const PixelImage* source = test.texture.width ? &texture : nullptr;
        gl->clear(background);
        gl->drawQuad(test.clip, source, test.quad.corners);
        const PixelImage expected = gl->read();
        // Starts from the colour the GL picture was cleared to, since blending mixes in what lies
        // beneath.
        PixelImage actual = filled(kSide, kSide, kBackground);
        raster::drawQuad(actual, test.clip, source, nullptr, test.quad.corners);

        int mismatched = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int difference = channelDifference(expected, actual, x, y);
                // Differences above the tolerance share the last slot: a difference of 17 is
                // counted at min(17, 4) = 4.
                ++differing[std::min(difference, kTolerance + 1)];
                if (difference > kTolerance) ++mismatched;
                if (difference > worst) {
                    worst = difference;
                    worstAt = std::string(test.name) + " at (" + std::to_string(x) + ", " +
                              std::to_string(y) + "): GL " + pixelText(expected, x, y) + ", rasterizer " +
                              pixelText(actual, x, y);
                }
            }
        }
        // The limit holds for each case by itself, while the histogram and the worst pixel run on
        // over all cases.
        EXPECT_LE(mismatched, kMostEdgePixelsDiffering);
    }
    std::printf("pixels differing from the GL driver's by 0, 1, 2, 3, more: %d, %d, %d, %d, %d; worst: %s\n",
                differing[0], differing[1], differing[2], differing[3], differing[4], worstAt.c_str());
}

// ---- exact properties ------------------------------------------------------------------------

bool samePixels(const PixelImage& a, const PixelImage& b) {
    // The sizes are compared too, because a 2 x 8 and an 8 x 2 picture of one colour hold the same
    // bytes.
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Quads from a lattice of points, shifted by `jitter` each (then no longer parallelograms), cover
// every pixel once: a translucent colour blends exactly once everywhere, along the quads' shared
// edges and their own diagonals too.
TEST(RasterizerTest, QuadsSharingEdgesBlendEveryPixelExactlyOnce) {
    const struct {
        const char* name;
        float spacing, originX, originY, shear, jitter;
    } lattices[] = {
        {"upright grid on pixel edges", 8, 0, 0, 0, 0},
        {"grid through pixel centres", 8.5f, -0.5f, -0.5f, 0, 0},
        {"sheared parallelograms", 7.25f, -3.1f, -2.7f, 0.4f, 0},
        {"jittered general quads", 9, -2.3f, -4.1f, 0.2f, 2.5f},
    };
    // Translucent, so that mistakes show either way: a missed pixel stays white, and one blended
    // twice comes out darker.
    const Rgba color{64, 0, 30, 128};
    PixelImage once = filled(1, 1, kOpaqueWhite);
    raster::drawQuad(once, {0, 0, 1, 1}, nullptr, nullptr, upright(0, 0, 1, 1, color).corners);
    // The rasterizer supplies the expected colour by drawing a single pixel. Over white, (64, 0,
    // 30, 128) gives (191, 127, 157, 255); a second blend would take green down to 63.
    const Rgba blended{once.pixels[0], once.pixels[1], once.pixels[2], once.pixels[3]};
    for (const auto& lattice : lattices) {
        SCOPED_TRACE(lattice.name);
        constexpr int kPoints = 12;
        // The wobble depends on i and j alone, so the quads that meet at a lattice point get
        // identical coordinates for it. Were they to differ in the last bit, the shared edges
        // would no longer be the same line.
        const auto point = [&](int i, int j, float& x, float& y) {
            const float wobble = lattice.jitter * std::sin(static_cast<float>(i * 7 + j * 13));
            x = lattice.originX + lattice.spacing * (i + lattice.shear * j) + wobble;
            y = lattice.originY + lattice.spacing * j + wobble * 0.7f;
        };
        PixelImage target = filled(kSide, kSide, kOpaqueWhite);
        for (int j = 0; j + 1 < kPoints; ++j) {
            // Shear pushes the upper rows to the right, so columns must start left of zero. At j =
            // 10 the sheared lattice has point i = 0 at x = -3.1 + 7.25 * 0.4 * 10 = 25.9, which
            // would leave the top left bare; i = -6 lies at -17.6.
            for (int i = -6; i + 1 < kPoints; ++i) {
                Quad quad = upright(0, 0, 1, 1, color);
                // The order of a quad's corners: bottom-left, bottom-right, top-left, top-right.
                const int at[4][2] = {{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}};
                for (int c = 0; c < 4; ++c) point(at[c][0], at[c][1], quad.corners[c].x, quad.corners[c].y);
                raster::drawQuad(target, {0, 0, kSide, kSide}, nullptr, nullptr, quad.corners);
            }
        }
        EXPECT_TRUE(samePixels(target, filled(kSide, kSide, blended)));
    }
}

TEST(RasterizerTest, TouchesOnlyPixelsInsideTheClipAndTheTarget) {
    const PixelImage texture = pattern(8, 8);
    // Far larger than the 40 x 30 target even when turned, so the clip and the target's bounds
    // alone decide which pixels change.
    const Quad everywhere = turned(20, 15, 500, 400, 7);
    // `touched` is the clip cut down to the target: {-50, -40, 90, 80} becomes {0, 0, 40, 30}.
    // Where nothing is left it is written as an empty box.
    const struct {
        const char* name;
        PixelClip clip;
        PixelClip touched;
    } cases[] = {
        {"clip box", {5, 6, 30, 20}, {5, 6, 30, 20}},
        {"clip beyond the target", {-50, -40, 90, 80}, {0, 0, 40, 30}},
        {"clip wholly outside", {45, 0, 60, 30}, {0, 0, 0, 0}},
        {"empty clip", {10, 10, 10, 20}, {0, 0, 0, 0}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PixelImage drawn = filled(40, 30, kBackground);
        raster::drawQuad(drawn, test.clip, &texture, nullptr, everywhere.corners);
        PixelImage cleared = filled(40, 30, kBackground);
        // A clear stores the colour as it is: alpha 4 comes back as 4, not blended with the
        // background.
        raster::clear(cleared, test.clip, {1, 2, 3, 4});
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= test.touched.left && x < test.touched.right &&
                                    y >= test.touched.bottom && y < test.touched.top;
                // A pixel counts as drawn if it differs from the background, so the check relies
                // on the pattern not producing exactly (40, 70, 100, 255) here.
                ASSERT_EQ(pixelText(drawn, x, y) != pixelText(filled(1, 1, kBackground), 0, 0), inside)
                    << x << ", " << y;
                ASSERT_EQ(pixelText(cleared, x, y),
                          inside ? "(1, 2, 3, 4)" : pixelText(filled(1, 1, kBackground), 0, 0))
                    << x << ", " << y;
            }
        }
    }
}

TEST(RasterizerTest, DegenerateOrFarAwayQuadsDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const PixelImage texture = pattern(8, 8);
    // An image that exists but has zero width: there is a texture to draw with and nothing in it
    // to sample.
    PixelImage noTexels;
    noTexels.resize(0, 4);
    Quad point = upright(10, 10, 0, 0);
    Quad line = turned(20, 20, 30, 0, 30);
    Quad collinear = upright(5, 5, 20, 20);
    // Laying the top corners on the bottom ones gives a quad without area, though its corners are
    // not all in one place.
    collinear.corners[2] = collinear.corners[0];
    collinear.corners[3] = collinear.corners[1];
    Quad notANumber = upright(5, 5, 20, 20);
    // One bad coordinate is enough to drop the whole quad, including the triangle that does not
    // use that corner.
    notANumber.corners[1].x = nan;
    Quad infinite = upright(5, 5, 20, 20);
    infinite.corners[3].y = infinity;
    Quad nanTexel = upright(5, 5, 20, 20);
    // Here the shape is sound and only a texture coordinate is not a number, so checking positions
    // alone would let it through.
    nanTexel.corners[2].v = nan;
    // The quad of 1e30 would cover the target if it were drawn. The rule tested is that
    // coordinates this large draw nothing, unlike the 500 x 400 quad of the clip test.
    const struct {
        const char* name;
        Quad quad;
        const PixelImage* texture;
    } cases[] = {
        {"all corners in one point", point, &texture},
        {"a line", line, nullptr},
        {"corners pairwise alike", collinear, &texture},
        {"NaN corner", notANumber, &texture},
        {"infinite corner", infinite, nullptr},
        {"texture coordinate not a number", nanTexel, &texture},
        {"astronomically large", upright(-1e30f, -1e30f, 2e30f, 2e30f), &texture},
        {"far outside", upright(-1e6f, 3e5f, 100, 100), nullptr},
        {"texture without texels", upright(5, 5, 20, 20), &noTexels},
    };
    const PixelImage untouched = filled(40, 30, kBackground);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PixelImage target = untouched;
        raster::drawQuad(target, {0, 0, 40, 30}, test.texture, nullptr, test.quad.corners);
        EXPECT_TRUE(samePixels(target, untouched));
    }
}

// texel * colour / 255, then "over" the background, each rounded to nearest: GL's sums in bytes.
std::string blendedText(const uint8_t* texel, Rgba color, Rgba under) {
    const int tint[4] = {color.r, color.g, color.b, color.a},
              background[4] = {under.r, under.g, under.b, under.a};
    int src[4];
    // Adding 127 before dividing by 255 rounds to nearest. A white texel under kTint gives (200,
    // 100, 50, 220); over kBackground 35/255 of the background remains, adding 5, 10, 14 and 35,
    // which makes (205, 110, 64, 255). The sum needs no clamp, as premultiplied channels cannot
    // exceed alpha.
    for (int c = 0; c < 4; ++c) src[c] = (texel[c] * tint[c] + 127) / 255;
    std::string text = "(";
    for (int c = 0; c < 4; ++c)
        text += std::to_string(src[c] + (background[c] * (255 - src[3]) + 127) / 255) + (c < 3 ? ", " : ")");
    return text;
}

TEST(RasterizerTest, UprightCopyBlendsEveryTexelExactly) {
    // Rows wide enough for the four-at-a-time path and its leftovers, runs of opaque and of
    // clear texels among translucent ones, under each colour stage that shades texel by texel;
    // and the colour alone, with no texture.
    PixelImage texture = pattern(23, 12);
    // Offsets are in bytes, four to a texel: this clears texels 4 to 11 in rows 0 to 3.
    for (int y = 0; y < 4; ++y) std::fill_n(texture.row(y) + 4 * 4, 8 * 4, uint8_t{0});
    // The same columns in rows 4 to 7 become opaque, with red running from 80 to 220 so that
    // neighbours stay distinct. Raising alpha keeps them premultiplied. Rows 8 to 11 keep the
    // plain pattern.
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 12; ++x) texture.row(y)[x * 4 + 3] = 255, texture.row(y)[x * 4] = uint8_t(x * 20);
    // White leaves texels as they are, grey scales all channels alike, the tint scales each
    // differently, and zero must leave the background untouched.
    const Rgba colors[] = {kOpaqueWhite, kHalfGrey, kTint, {0, 0, 0, 0}};
    for (const Rgba& color : colors) {
        // Packs red and alpha into one number to tell the colours apart in a failure: kTint reads
        // 200220.
        SCOPED_TRACE(int(color.r) * 1000 + color.a);
        PixelImage target = filled(40, 30, kBackground), plain = target;
        // The quad is as large as the texture and sits on whole pixels, so each pixel centre meets
        // a texel centre and linear sampling returns that texel alone. Texel (x, y) therefore
        // lands on pixel (7 + x, 9 + y).
        raster::drawQuad(target, {0, 0, 40, 30}, &texture, nullptr, upright(7, 9, 23, 12, color).corners);
        raster::drawQuad(plain, {0, 0, 40, 30}, nullptr, nullptr, upright(7, 9, 23, 12, color).corners);
        const uint8_t white[4] = {255, 255, 255, 255};
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 23; ++x) {
                ASSERT_EQ(pixelText(target, 7 + x, 9 + y),
                          blendedText(texture.row(y) + x * 4, color, kBackground))
                    << x << ", " << y;
                ASSERT_EQ(pixelText(plain, 7 + x, 9 + y), blendedText(white, color, kBackground))
                    << "no texture " << x << ", " << y;
            }
        }
    }
}

TEST(RasterizerTest, CoversTellsWhetherEveryPixelOfTheClipIsPainted) {
    const PixelImage target = filled(40, 30, kBackground), texture = pattern(8, 8), empty;
    Quad general = upright(0, 0, 40, 30);
    // Moved outwards, the corner still leaves the whole target covered, yet the expected answer is
    // false: covers may say no to a quad that does cover, but must not say yes to one that does
    // not.
    general.corners[3].x += 3;  // two triangles, not one polygon
    // In the case half a pixel short, the right edge lies at 5 + 19.5 = 24.5, through the centres
    // of the clip's last column, and a centre on the right edge is not painted. An empty clip
    // answers false, although it has no pixel left unpainted.
    const struct {
        const char* name;
        Quad quad;
        PixelClip clip;
        const PixelImage* texture;
        bool covers;
    } cases[] = {
        {"the whole target", upright(0, 0, 40, 30), {0, 0, 40, 30}, &texture, true},
        {"past the target, the clip too", upright(-5, -5, 60, 50), {5, 5, 45, 40}, &texture, true},
        {"edges on pixel centres", upright(4.5f, 4.5f, 21, 11), {5, 5, 25, 15}, nullptr, true},
        {"half a pixel short on the right", upright(5, 5, 19.5f, 10), {5, 5, 25, 15}, &texture, false},
        {"a row short at the top", upright(5, 5, 20, 9), {5, 5, 25, 15}, &texture, false},
        {"turned, wide around the clip", turned(20, 15, 60, 60, 30), {10, 10, 30, 20}, &texture, true},
        {"turned, its corner in the clip", turned(20, 15, 30, 30, 30), {0, 0, 40, 30}, &texture, false},
        {"two triangles", general, {0, 0, 40, 30}, &texture, false},
        {"a texture without texels", upright(0, 0, 40, 30), {0, 0, 40, 30}, &empty, false},
        {"an empty clip", upright(0, 0, 40, 30), {10, 10, 10, 20}, &texture, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(raster::covers(target, test.clip, test.texture, test.quad.corners), test.covers)
            << test.name;
}

TEST(RasterizerTest, ClearAndDrawQuadPaintsWhatAClearThenTheQuadPaint) {
    PixelImage texture = pattern(23, 12);
    for (int y = 0; y < 4; ++y) std::fill_n(texture.row(y) + 4 * 4, 8 * 4, uint8_t{0});
    const PixelImage old = pattern(40, 30);  // what a left-out clear would let through
    const uint8_t under[4] = {0, 0, 0, 255}, clearUnder[4] = {0, 0, 0, 0}, greyUnder[4] = {30, 60, 90, 255};
    const PixelClip whole{0, 0, 40, 30}, part{5, 6, 27, 20};
    // Each quad here reaches past its clip or exactly to it, and has one colour at its four
    // corners. Both are needed for clearAndDrawQuad to accept it.
    const struct {
        const char* name;
        const PixelImage* texture;
        Quad quad;
        PixelClip clip;
        const uint8_t (&under)[4];
    } cases[] = {
        {"1:1 copy", &texture, upright(3, 4, 25, 17), part, under},
        {"magnified, fading", &texture, upright(-2.3f, -1.6f, 45, 33, kHalfGrey), whole, under},
        {"minified, tinted", &texture, upright(4.2f, 5.1f, 23.4f, 15.3f, kTint), part, greyUnder},
        {"turned", &texture, turned(16, 13, 50, 40, 20, kHalfGrey), part, under},
        {"onto clear", &texture, upright(-2.3f, -1.6f, 45, 33, kTint), whole, clearUnder},
        {"a colour alone, see-through", nullptr, upright(0, 0, 40, 30, kTranslucentBlue), whole, under},
        {"a colour alone, opaque", nullptr, upright(0, 0, 40, 30, kGreen), part, greyUnder},
        {"a colour alone, clear, onto clear", nullptr, upright(0, 0, 40, 30, {0, 0, 0, 0}), part, clearUnder},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PixelImage cleared = old, once = old;
        raster::clear(cleared, test.clip, test.under);
        raster::drawQuad(cleared, test.clip, test.texture, nullptr, test.quad.corners);
        // The return value tells whether anything was painted; comparing pixels after a refusal
        // would say nothing about the blending.
        ASSERT_TRUE(raster::clearAndDrawQuad(once, test.clip, test.under, test.texture, test.quad.corners));
        EXPECT_TRUE(samePixels(once, cleared));
    }

    Quad gradient = upright(0, 0, 40, 30);
    gradient.corners[3].g = 0;
    // Two reasons to refuse: corners of different colours, and a quad starting at x = 1 that
    // leaves column 0 of the clip bare.
    const struct {
        const char* name;
        Quad quad;
    } declined[] = {{"a colour across it", gradient}, {"not covering the clip", upright(1, 0, 40, 30)}};
    for (const auto& test : declined) {
        PixelImage target = old;
        EXPECT_FALSE(raster::clearAndDrawQuad(target, whole, under, &texture, test.quad.corners))
            << test.name;
        // A refusal must not have written a pixel, so that a caller can still clear and draw in
        // two steps.
        EXPECT_TRUE(samePixels(target, old)) << test.name;
    }
}

TEST(RasterizerTest, AColourAcrossACopyKeepsInStepOverClearTexels) {
    // The texture is drawn 1:1 from x = 7, so its clear column 5 lands on pixel 12, and the second
    // drawing below starts just right of it at 13.
    PixelImage texture = filled(16, 4, {200, 200, 200, 255});
    for (int y = 0; y < 4; ++y) std::fill_n(texture.row(y) + 5 * 4, 4, uint8_t{0});  // column 5 clear
    Quad quad = upright(7, 9, 16, 4);
    // Red drops by about 255 / 16 = 16 per pixel, or some 12 after the texel's 200 / 255. A colour
    // not stepped across the clear texel would therefore be visibly off in the columns after it.
    quad.corners[1].r = quad.corners[3].r = 0;  // red fades out left to right
    PixelImage whole = filled(30, 20, kBackground), fromTheRight = whole;
    raster::drawQuad(whole, {0, 0, 30, 20}, &texture, nullptr, quad.corners);
    // Starting right of the clear column, the colour cannot have missed a step.
    raster::drawQuad(fromTheRight, {13, 0, 30, 20}, &texture, nullptr, quad.corners);
    // Pixels 13 to 22 are the rest of the quad, which ends at 7 + 16 = 23.
    for (int x = 13; x < 23; ++x) EXPECT_EQ(pixelText(whole, x, 10), pixelText(fromTheRight, x, 10)) << x;
}

// Red from the texel, green from the colour, opaque whatever both say.
void texelRedColourGreen(const uint8_t texel[4], const uint8_t color[4], uint8_t out[4]) {
    out[0] = texel[0];
    out[1] = color[1];
    out[2] = 0;
    out[3] = 255;
}

// White at half alpha: brighter than premultiplied allows, so blending saturates.
void brighterThanItsAlpha(const uint8_t*, const uint8_t*, uint8_t out[4]) {
    out[0] = out[1] = out[2] = 255;
    out[3] = 128;
}

TEST(RasterizerTest, ProgramStageReplacesTheStandardOne) {
    // One flat colour, so turning the quad and filtering do not change the texel handed to the
    // shader.
    const PixelImage texture = filled(4, 4, {200, 10, 10, 100});
    // Without a texture the shader receives a white texel, hence red 255 in the second case. In
    // the third, red is 255 plus the 20 left of the background's 40, which must stop at 255 and
    // not wrap round to 19.
    const struct {
        engine::PixelShader shader;
        const PixelImage* texture;
        const char* centre;
    } cases[] = {
        {&texelRedColourGreen, &texture, "(200, 60, 0, 255)"},
        {&texelRedColourGreen, nullptr, "(255, 60, 0, 255)"},
        {&brighterThanItsAlpha, &texture, "(255, 255, 255, 255)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.centre);
        PixelImage target = filled(20, 20, kBackground);
        // The turned square reaches about 8.5 pixels from its centre, so pixel (10, 10) lies well
        // inside it and pixel (0, 0) outside, where the shader must leave the background alone.
        const Quad quad = turned(10, 10, 12, 12, 20, {50, 60, 70, 80});
        raster::drawQuad(target, {0, 0, 20, 20}, test.texture, test.shader, quad.corners);
        EXPECT_EQ(pixelText(target, 10, 10), test.centre);
        EXPECT_EQ(pixelText(target, 0, 0), pixelText(filled(1, 1, kBackground), 0, 0));
    }
}

}  // namespace
}  // namespace rastertest
