// The software rasterizer drawing a desktop frame on one core: 1280 x 800, one opaque background
// scaled up 2x, then 150 sprites of 64 x 64 (a disc with soft edges), a quarter of them turned,
// half of them at half opacity, half at fractional positions.
// - BM_ClearFrame, BM_CopyFrame: the floor: every pixel of the frame written once by
//   raster::clear, and copied by memcpy.
// - BM_Frame: the whole frame; the figure to keep well under 10 ms.
// - BM_Background, BM_Sprites: its two parts alone.
// - BM_SpriteKind: 150 sprites of one kind each, to see which loop costs what.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/gfx/soft/Rasterizer.h"
#include "tests/engine/gfx/soft/RasterQuads.h"

namespace {

using engine::PixelClip;
using engine::PixelImage;
using rastertest::Quad;
using rastertest::Rgba;
namespace raster = engine::raster;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kSprites = 150;
constexpr int kSpriteSide = 64;
constexpr PixelClip kWhole{0, 0, kWidth, kHeight};
// All four channels are halved, not just alpha, in keeping with disc(), which scales colour and
// alpha together.
constexpr Rgba kHalfOpacity{128, 128, 128, 128};

// Opaque in the middle, fading to transparent over its last two texels, clear in the corners.
PixelImage disc() {
    PixelImage image = rastertest::pattern(kSpriteSide, kSpriteSide);
    const float centre = kSpriteSide / 2.0f;
    for (int y = 0; y < kSpriteSide; ++y) {
        for (int x = 0; x < kSpriteSide; ++x) {
            // Measured from the texel's centre, hence the 0.5. Coverage falls from 1 to 0 over the
            // last two texels of the radius of 32: texel (63, 31) is 31.504 from the centre, so
            // its coverage is 0.248 and its alpha becomes 63.
            const float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            const float coverage = std::fmin(1, std::fmax(0, (centre - distance) / 2));
            uint8_t* texel = image.row(y) + x * 4;
            // Alpha has to be 255 before the loop scales it, so that it ends up as the coverage
            // itself and the colour channels are multiplied by the same factor.
            texel[3] = 255;
            for (int c = 0; c < 4; ++c) texel[c] = static_cast<uint8_t>(std::lround(texel[c] * coverage));
        }
    }
    return image;
}

// The order matters: BM_SpriteKind casts its argument to this type and uses the same number as an
// index into its labels.
enum class Kind { Mixed, UprightCopy, UprightFractional, Turned, HalfOpacity, Solid };

std::vector<Quad> sprites(Kind kind) {
    std::vector<Quad> quads;
    for (int i = 0; i < kSprites; ++i) {
        // Scattered but the same on every run. The modulo keeps an upright sprite inside the
        // frame: x is at most 1215, so the right edge is at most 1279, or 1279.37 with the
        // fractional offset. Sprite 10 lands at (82, 638).
        const float x = static_cast<float>((i * 373) % (kWidth - kSpriteSide));
        const float y = static_cast<float>((i * 211) % (kHeight - kSpriteSide));
        // Mixed repeats every four sprites: 0 is turned and faded, 1 is fractional and faded, 2 is
        // a plain opaque copy, 3 is fractional and opaque.
        const bool turned = kind == Kind::Turned || (kind == Kind::Mixed && i % 4 == 0);
        const bool fractional = kind == Kind::UprightFractional || (kind == Kind::Mixed && i % 2 == 1);
        const bool faded = kind == Kind::HalfOpacity || (kind == Kind::Mixed && (i / 2) % 2 == 0);
        const Rgba color = kind == Kind::Solid ? Rgba{200, 40, 90, 255}
                           : faded             ? kHalfOpacity
                                               : rastertest::kOpaqueWhite;
        const float offset = fractional ? 0.37f : 0;
        // A turned quad is given by its centre, so half the side is added, and its angle differs
        // from sprite to sprite. The fractional offset applies to upright quads only.
        quads.push_back(turned
                            ? rastertest::turned(x + 32, y + 32, kSpriteSide, kSpriteSide, 17.0f + i, color)
                            : rastertest::upright(x + offset, y + offset, kSpriteSide, kSpriteSide, color));
    }
    return quads;
}

// Target, textures and background quad are made once per benchmark, outside the timing. The target
// is not cleared between iterations, so sprites drawn without the background go over the previous
// result.
struct Frame {
    PixelImage target = rastertest::filled(kWidth, kHeight, {0, 0, 0, 255});
    PixelImage backgroundTexture = rastertest::pattern(kWidth / 2, kHeight / 2);
    PixelImage spriteTexture = disc();
    Quad background = rastertest::upright(0, 0, kWidth, kHeight);

    Frame() {
        // Starts at the first alpha byte and steps a whole texel, which makes the background fully
        // opaque.
        for (size_t i = 3; i < backgroundTexture.pixels.size(); i += 4) backgroundTexture.pixels[i] = 255;
    }
    void drawBackground() {
        raster::drawQuad(target, kWhole, &backgroundTexture, nullptr, background.corners);
    }
    // With textured false the quad is drawn with no image, from its corner colours alone.
    void drawSprites(const std::vector<Quad>& quads, bool textured = true) {
        for (const Quad& quad : quads)
            raster::drawQuad(target, kWhole, textured ? &spriteTexture : nullptr, nullptr, quad.corners);
    }
};

// Call it after the timing loop, when the iteration count is final. kIsRate divides the total by
// the elapsed time, giving pixels per second.
void countPixels(benchmark::State& state, double perFrame) {
    state.counters["pixels"] =
        benchmark::Counter(perFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ClearFrame(benchmark::State& state) {
    PixelImage target = rastertest::filled(kWidth, kHeight, {0, 0, 0, 255});
    for (auto _ : state) {
        raster::clear(target, kWhole, {10, 20, 30, 255});
        // Together these two make the written pixels count as used, so the compiler cannot drop
        // the writes.
        benchmark::DoNotOptimize(target.pixels.data());
        benchmark::ClobberMemory();
    }
    countPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_ClearFrame)->Unit(benchmark::kMillisecond);

void BM_CopyFrame(benchmark::State& state) {
    const PixelImage source = rastertest::filled(kWidth, kHeight, {0, 0, 0, 255});
    // Copied from the source so that both buffers have the same size, which memcpy relies on.
    PixelImage target = source;
    for (auto _ : state) {
        std::memcpy(target.pixels.data(), source.pixels.data(), target.pixels.size());
        benchmark::DoNotOptimize(target.pixels.data());
        benchmark::ClobberMemory();
    }
    countPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
    Frame frame;
    const std::vector<Quad> quads = sprites(Kind::Mixed);
    for (auto _ : state) {
        frame.drawBackground();
        frame.drawSprites(quads);
        benchmark::DoNotOptimize(frame.target.pixels.data());
    }
    // 1,024,000 background pixels plus 150 x 4,096 = 614,400 for the sprites. Each sprite counts
    // its full square, clear corners and overlaps included.
    countPixels(state, kWidth * kHeight + kSprites * kSpriteSide * kSpriteSide);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

void BM_Background(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        frame.drawBackground();
        benchmark::DoNotOptimize(frame.target.pixels.data());
    }
    countPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Background)->Unit(benchmark::kMillisecond);

void BM_Sprites(benchmark::State& state) {
    Frame frame;
    const std::vector<Quad> quads = sprites(Kind::Mixed);
    for (auto _ : state) {
        frame.drawSprites(quads);
        benchmark::DoNotOptimize(frame.target.pixels.data());
    }
    countPixels(state, kSprites * kSpriteSide * kSpriteSide);
}
BENCHMARK(BM_Sprites)->Unit(benchmark::kMillisecond);

void BM_SpriteKind(benchmark::State& state) {
    // One argument selects both the kind and its label, so the names must stay in the order of
    // Kind.
    const auto kind = static_cast<Kind>(state.range(0));
    const char* const names[] = {"mixed",  "upright copy", "upright fractional",
                                 "turned", "half opacity", "solid colour"};
    state.SetLabel(names[state.range(0)]);
    Frame frame;
    const std::vector<Quad> quads = sprites(kind);
    for (auto _ : state) {
        frame.drawSprites(quads, kind != Kind::Solid);
        benchmark::DoNotOptimize(frame.target.pixels.data());
    }
    countPixels(state, kSprites * kSpriteSide * kSpriteSide);
}
// Starts at 1 because 0 is Mixed, which BM_Sprites already measures.
BENCHMARK(BM_SpriteKind)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
