/*
 * Checks that the game's two shader programs are built from their source files, and that the CPU
 * pixel shaders attached to them compute the expected colours. The tests work through shared
 * state: each points the shared FileUtils at a folder of sources, calls
 * compileGameShaderPrograms(), then looks programs up by name in the shared ShaderCache. The roots
 * must be set before compiling, because they decide which sources are found.
 */
#include "effects/ShaderPrograms.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gfx/ShaderCache.h"
#include "engine/io/FileUtils.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelFixture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

class ShaderProgramsTest : public testing_support::PixelFixture {};

TEST_F(ShaderProgramsTest, TheGamesSourcesCompileIntoTheCacheUnderTheirNames) {
    engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
    LogCapture log;
    EXPECT_TRUE(compileGameShaderPrograms());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    for (const char* name : {"grayscale", "gradient"}) {
        engine::ShaderProgram* program = engine::ShaderCache::shared().getProgram(name);
        ASSERT_NE(program, nullptr) << name;
        // Both programs must have the three attributes at the same locations, 0, 1 and 2.
        EXPECT_EQ(program->getAttributeLocations().at("a_position"), 0);
        EXPECT_EQ(program->getAttributeLocations().at("a_color"), 1);
        EXPECT_EQ(program->getAttributeLocations().at("a_texCoord"), 2);
    }
}

// The two pairs fail in different ways: grayscale has a good vertex stage but a fragment stage
// using an undeclared name, and gradient has no files in the folder at all. One log line for each
// shows that the first failure does not stop the second pair from being tried.
TEST_F(ShaderProgramsTest, APairThatIsMissingOrDoesNotCompileIsLoggedAndLeftOut) {
    TemporaryDirectory dir;
    const std::string vertex =
        engine::FileUtils::shared().readText(PEGLOOM_SOURCE_DIR "/assets/grayscale.vsh");
    gfxtest::writeText(dir.path + "grayscale.vsh", vertex);
    gfxtest::writeText(dir.path + "grayscale.fsh", "void main() { gl_FragColor = missing; }\n");
    engine::FileUtils::shared().setAssetRoots({dir.path});

    LogCapture log;
    EXPECT_FALSE(compileGameShaderPrograms());
    EXPECT_EQ(engine::ShaderCache::shared().getProgram("grayscale"), nullptr);
    EXPECT_EQ(engine::ShaderCache::shared().getProgram("gradient"), nullptr);
    // This has to be an ASSERT, since the lines below index both entries.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("fragment stage does not compile"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("missing"), std::string::npos) << "the driver's message: " << log.lines[0];
    EXPECT_NE(log.lines[1].find("gradient.vsh"), std::string::npos) << log.lines[1];
}

}  // namespace

// The CPU counterparts of the two fragment stages, at the points their maths turns on.
TEST(GamePixelShaders, DoWhatTheFragmentStagesDoOnPremultipliedColours) {
    engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
    ASSERT_TRUE(compileGameShaderPrograms());
    // Each case gives a texel, the colour it is multiplied by and the expected result. For the
    // second one, 0.3 * 200 + 0.59 * 100 + 0.11 * 50 = 124.5, and times 128 / 255 that is about
    // 62.5, listed as 63.
    const struct {
        const char* program;
        uint8_t texel[4];
        uint8_t color[4];
        uint8_t out[4];
    } cases[] = {
        // Grey by 0.3, 0.59 and 0.11 of the texel times the colour; its alpha kept.
        {"grayscale", {200, 100, 50, 255}, {255, 255, 255, 255}, {125, 125, 125, 255}},
        {"grayscale", {200, 100, 50, 255}, {128, 128, 128, 128}, {63, 63, 63, 128}},
        {"grayscale", {0, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}},
        // No red lets the picture through; red from 200 up gives the whole shade at 0.78.
        {"gradient", {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}},
        {"gradient", {200, 0, 0, 255}, {255, 255, 255, 255}, {8, 36, 40, 199}},
        {"gradient", {255, 0, 0, 255}, {255, 255, 255, 128}, {4, 18, 20, 100}},
        // Half-way up the smooth step: 0.5 of the shade.
        {"gradient", {100, 0, 0, 255}, {255, 255, 255, 255}, {4, 18, 20, 99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " of red " + std::to_string(c.texel[0]));
        engine::ShaderProgram* program = engine::ShaderCache::shared().getProgram(c.program);
        ASSERT_NE(program, nullptr);
        ASSERT_NE(program->getPixelShader(), nullptr);
        uint8_t out[4] = {};
        program->getPixelShader()(c.texel, c.color, out);
        // One step of tolerance allows for rounding: 124.5 may come out as 124 or 125.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.out[i], 1) << "channel " << i;
    }
}

// Under white the grey comes from a table; it must give the very bytes of the general sum (a
// greyed screen looks the same whichever way it was shaded).
TEST_F(ShaderProgramsTest, GreyUnderWhiteIsExactlyTheWeightedSumOfTheTexel) {
    engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
    ASSERT_TRUE(compileGameShaderPrograms());
    const engine::PixelShader grey = engine::ShaderCache::shared().getProgram("grayscale")->getPixelShader();
    ASSERT_NE(grey, nullptr);
    const uint8_t white[4] = {255, 255, 255, 255};
    int differ = 0;
    // Steps of 3, 5 and 7 try 86 * 52 * 37 = 165464 texels instead of all 16.7 million. The alpha
    // is the largest channel, as no premultiplied colour may exceed its alpha.
    for (int r = 0; r < 256; r += 3) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 7) {
                const uint8_t texel[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                          static_cast<uint8_t>(b), static_cast<uint8_t>(std::max({r, g, b}))};
                float colour[4];
                // This is the texel times white, written out; the value does not change, as 200 *
                // 255 / 255 is 200.
                for (int c = 0; c < 4; ++c) colour[c] = static_cast<float>(texel[c]) * 255.0f / 255.0f;
                const float sum = 0.3f * colour[0] + 0.59f * colour[1] + 0.11f * colour[2];
                // Adding 0.5 before the truncating cast rounds to nearest: 255, 255, 252 sums to
                // about 254.67 and gives 255.
                const auto expected = static_cast<uint8_t>(std::clamp(sum, 0.0f, 255.0f) + 0.5f);
                uint8_t out[4] = {};
                grey(texel, white, out);
                // Mismatches are counted, so a broken table reports one number rather than a
                // failure for each texel.
                if (out[0] != expected || out[1] != expected || out[2] != expected || out[3] != texel[3])
                    ++differ;
            }
        }
    }
    EXPECT_EQ(differ, 0);
}
