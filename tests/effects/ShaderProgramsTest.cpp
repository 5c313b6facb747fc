#include "effects/ShaderPrograms.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    for (const char* name : {"grayscale", "gradient"}) {
        engine::ShaderProgram* program = engine::ShaderCache::shared().getProgram(name);
        ASSERT_NE(program, nullptr) << name;
        EXPECT_EQ(program->getAttributeLocations().at("a_position"), 0);
        EXPECT_EQ(program->getAttributeLocations().at("a_color"), 1);
        EXPECT_EQ(program->getAttributeLocations().at("a_texCoord"), 2);
    }
}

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
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("fragment stage does not compile"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("missing"), std::string::npos) << "the driver's message: " << log.lines[0];
    EXPECT_NE(log.lines[1].find("gradient.vsh"), std::string::npos) << log.lines[1];
}

}  // namespace
