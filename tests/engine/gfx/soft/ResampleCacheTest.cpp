// Upright quads drawn again as before paint from kept texels: the same pixels as sampling afresh,
// for every colour stage and whichever part is drawn; kept texels go with changed or freed
// sources and past the budget.
#include "engine/gfx/soft/ResampleCache.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/soft/Rasterizer.h"
#include "tests/engine/gfx/soft/RasterQuads.h"

namespace rastertest {
namespace {

using engine::PixelClip;
using engine::PixelImage;
using engine::ResampleCache;
namespace raster = engine::raster;

// Draws the same quads twice, once sampling the texture directly and once with a ResampleCache as
// the last argument of drawQuad, and requires both pictures to match byte for byte. The first
// three tests reach the cache through drawing; the last two call find, place, findPlaced and
// forget themselves. Each test builds its own cache, since what it returns depends on what it was
// asked before: a first find notes the request, and a repeat of it hands out a resample.
constexpr int kSide = 48;
constexpr Rgba kBackground{40, 70, 100, 255};

// Keeps the green channel, whatever the texel, so a clear texel still paints.
void greenFromColour(const uint8_t texel[4], const uint8_t color[4], uint8_t out[4]) {
    out[0] = texel[0];
    out[1] = color[1];
    out[2] = texel[2];
    out[3] = 255;
}

// A null shader selects the standard colour stage; the last case passes a function instead.
struct Case {
    const char* name;
    Quad quad;
    engine::PixelShader shader = nullptr;
};

std::vector<Case> cases() {
    // Two corners get colours of their own, so the colour has to be worked out per pixel rather
    // than once for the quad.
    Quad gradient = upright(3.3f, 5.6f, 37.7f, 31.2f);
    gradient.corners[1].r = 0;
    gradient.corners[3].g = 40;
    return {
        {"white, minified at a fractional place", upright(2.4f, 3.7f, 40.3f, 33.1f)},
        {"white, magnified", upright(1.5f, 0.25f, 46, 47.5f)},
        {"grey (fading)", upright(2.4f, 3.7f, 40.3f, 33.1f, {128, 128, 128, 128})},
        {"tinted", upright(4.1f, 2.2f, 38, 41.9f, {200, 100, 50, 220})},
        {"mirrored", upright(5.2f, 1.1f, 35.5f, 44.4f, kOpaqueWhite, {1, 0.1f, 0, 0.9f})},
        {"partly off the target", upright(-9.3f, 20.6f, 45.1f, 40.2f)},
        {"colour across the quad", gradient},
        {"a program's stage", upright(2.4f, 3.7f, 40.3f, 33.1f, {50, 90, 70, 200}), &greenFromColour},
    };
}

TEST(ResampleCacheTest, DrawnAgainAnUprightQuadPaintsExactlyWhatSamplingPaints) {
    // The second and third clips share columns 10 to 17 and rows 20 to 25; the fourth repeats the
    // second, so one round already asks for the same part twice.
    const PixelImage texture = pattern(29, 23);
    // The whole target, then parts as partial redraws draw, overlapping and not.
    const PixelClip clips[] = {{0, 0, kSide, kSide}, {10, 12, 30, 25}, {0, 20, 17, 48}, {10, 12, 30, 25}};
    for (const Case& test : cases()) {
        SCOPED_TRACE(test.name);
        // Made anew for each case, so the byte check at the end can't be met by texels of an
        // earlier case.
        ResampleCache kept(size_t{1} << 20, 0);
        for (int round = 0; round < 3; ++round) {
            for (const PixelClip& clip : clips) {
                // Both pictures start from equal pixels, so a difference can come from the cache
                // alone.
                PixelImage sampled = filled(kSide, kSide, kBackground), fromKept = sampled;
                raster::drawQuad(sampled, clip, &texture, test.shader, test.quad.corners);
                raster::drawQuad(fromKept, clip, &texture, test.shader, test.quad.corners, &kept);
                ASSERT_EQ(fromKept.pixels, sampled.pixels) << "round " << round << ", clip " << clip.left;
            }
        }
        EXPECT_GT(kept.bytes(), 30u * 30u * 4u) << "the texels were kept, so the kept path was drawn";
    }
}

TEST(ResampleCacheTest, MovedByWholePixelsItStillPaintsWhatSamplingPaints) {
    const PixelImage texture = pattern(29, 23);
    ResampleCache kept(size_t{1} << 20, 0);
    // The six steps offset the quad by (0,0), (1,0), (2,0), (0,1), (1,1) and (2,1), all against
    // one cache, so texels kept at one place may serve the next.
    for (int step = 0; step < 6; ++step) {
        const Quad quad = upright(2.4f + step % 3, 3.7f + step / 3, 40.3f, 33.1f);
        PixelImage sampled = filled(kSide, kSide, kBackground), fromKept = sampled;
        raster::drawQuad(sampled, {0, 0, kSide, kSide}, &texture, nullptr, quad.corners);
        raster::drawQuad(fromKept, {0, 0, kSide, kSide}, &texture, nullptr, quad.corners, &kept);
        ASSERT_EQ(fromKept.pixels, sampled.pixels) << step;
    }
}

TEST(ResampleCacheTest, AForgottenSourceIsSampledAfresh) {
    PixelImage texture = pattern(29, 23);
    const Quad quad = upright(2.4f, 3.7f, 40.3f, 33.1f);
    ResampleCache kept(size_t{1} << 20, 0);
    PixelImage target;
    // Two draws, because the cache merely notes the first.
    for (int i = 0; i < 2; ++i) {
        target = filled(kSide, kSide, kBackground);
        raster::drawQuad(target, {0, 0, kSide, kSide}, &texture, nullptr, quad.corners, &kept);
    }
    const size_t keptBytes = kept.bytes();
    // The object stays the same and so does its size, so the test has to call forget to announce
    // the new texels.
    texture = pattern(23, 29);
    texture.resize(29, 23);  // other texels, the same size
    kept.forget(texture);
    EXPECT_LT(kept.bytes(), keptBytes);
    PixelImage sampled = filled(kSide, kSide, kBackground);
    target = sampled;
    raster::drawQuad(sampled, {0, 0, kSide, kSide}, &texture, nullptr, quad.corners);
    raster::drawQuad(target, {0, 0, kSide, kSide}, &texture, nullptr, quad.corners, &kept);
    EXPECT_EQ(target.pixels, sampled.pixels);
}

TEST(ResampleCacheTest, KeepsTexelsFromTheSecondAskAndDropsTheLeastRecentlyUsedPastItsBudget) {
    PixelImage source = pattern(4, 4);
    const std::vector<uint64_t> rows(10, 7);
    // Another number gives another column table, and so another resample of the same source.
    const auto columns = [](uint64_t which) { return std::vector<uint64_t>(10, which); };
    // Room for two resamples of 10 x 10 with their tables, not three.
    ResampleCache kept(2 * (10 * 10 * 4 + 20 * 8 + 2) + 100, 0);
    EXPECT_EQ(kept.find(source, columns(1), rows), nullptr) << "first seen: only noted";
    ResampleCache::Resample* first = kept.find(source, columns(1), rows);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texels.width, 10);
    EXPECT_EQ(first->texels.height, 10);
    EXPECT_EQ(first->filled, std::vector<bool>(10, false));
    // 2 is noted, then kept beside 1; asking for 1 makes 2 the oldest; 3 is noted, then kept,
    // which exceeds the budget and drops 2.
    for (uint64_t which : {2, 2, 1, 3, 3}) kept.find(source, columns(which), rows);
    EXPECT_NE(kept.find(source, columns(3), rows), nullptr);
    EXPECT_NE(kept.find(source, columns(1), rows), nullptr) << "used more recently than 2";
    EXPECT_EQ(kept.find(source, columns(2), rows), nullptr) << "dropped past the budget";

    PixelImage other = pattern(4, 4);
    // The tables equal those of a kept resample, so the source alone tells them apart.
    EXPECT_EQ(kept.find(other, columns(1), rows), nullptr) << "another source: another resample";
    kept.forget(source);
    kept.forget(other);
    EXPECT_EQ(kept.bytes(), 0u);
}

TEST(ResampleCacheTest, APlacementNamesItsResampleUntilThatGoes) {
    PixelImage source = pattern(4, 4);
    const std::vector<uint64_t> rows(10, 7), columns(10, 1);
    ResampleCache kept(size_t{1} << 20, 0);
    ResampleCache::Placement placed;
    placed.source = &source;
    placed.s[0] = 0.25;
    placed.t[2] = 0.5;
    ResampleCache::Placement moved = placed;
    moved.box[1] = 1;
    ResampleCache::Placement steeper = placed;
    // Even so small a difference must miss: placements are compared exactly, without a tolerance.
    steeper.s[1] = 1e-12;

    kept.find(source, columns, rows);
    ResampleCache::Resample* found = kept.find(source, columns, rows);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(kept.findPlaced(placed), nullptr) << "not placed yet";
    kept.place(*found, placed);
    EXPECT_EQ(kept.findPlaced(placed), found);
    EXPECT_EQ(kept.findPlaced(moved), nullptr);
    EXPECT_EQ(kept.findPlaced(steeper), nullptr);
    // A resample has one placement at a time, so this replaces the earlier one.
    kept.place(*found, moved);
    EXPECT_EQ(kept.findPlaced(moved), found) << "placed anew";
    EXPECT_EQ(kept.findPlaced(placed), nullptr) << "only where it was last found";
    // This ends the resample, so found must not be followed from here on.
    kept.forget(source);
    EXPECT_EQ(kept.findPlaced(moved), nullptr) << "gone with its source";
}

}  // namespace
}  // namespace rastertest
