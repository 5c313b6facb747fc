/*
 * Checks shader programs and the shared cache that keeps them by name, treating a program as data:
 * its sources, attribute locations and uniform values are read back. The standard program is found
 * without being added. A program made from two files has the standard attributes as well as those
 * bound later.
 */
#include "engine/gfx/ShaderCache.h"

#include <gtest/gtest.h>

#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

TEST(ShaderCacheTest, StandardProgramIsThereWithTheStandardAttributes) {
    ShaderProgram* standard = ShaderCache::shared().getProgram(ShaderCache::kPositionTextureColor);
    ASSERT_NE(standard, nullptr);
    // Comparing the whole map also rules out extra attributes.
    const std::map<std::string, int> expected = {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}};
    EXPECT_EQ(standard->getAttributeLocations(), expected);
    for (const char* name : {"a_position", "a_color", "a_texCoord", "u_mvpMatrix", "v_texCoord"})
        EXPECT_NE(standard->getVertexSource().find(name), std::string::npos) << name;
    for (const char* name : {"u_texture", "v_texCoord"})
        EXPECT_NE(standard->getFragmentSource().find(name), std::string::npos) << name;
}

TEST(ShaderCacheTest, ProgramsFromFilesAreKeptByName) {
    TemporaryDirectory dir;
    // The sources name no attributes at all, yet a_position is expected at location 0 below.
    gfxtest::writeText(dir.path + "grey.vsh", "void main() {}");
    gfxtest::writeText(dir.path + "grey.fsh", "void main() {}");
    ShaderProgram* program = ShaderProgram::createWithFiles(dir.path + "grey.vsh", dir.path + "grey.fsh");
    ASSERT_NE(program, nullptr);
    program->bindAttribLocation("a_texCoord2", 3);
    program->setUniformInt("u_texture2", 1);
    program->setUniformVec2("pixel_size", 0.5f, 0.25f);
    ShaderCache::shared().addProgram(program, "grayscale");
    ShaderProgram* cached = ShaderCache::shared().getProgram("grayscale");
    ASSERT_EQ(cached, program);
    EXPECT_EQ(cached->getAttributeLocations().at("a_texCoord2"), 3);
    EXPECT_EQ(cached->getAttributeLocations().at("a_position"), 0);
    const ShaderProgram::Uniform* unit = cached->getUniform("u_texture2");
    ASSERT_NE(unit, nullptr);
    // The flag tells an integer uniform from a float one, since both come back as the same Uniform
    // type.
    EXPECT_TRUE(unit->integer);
    EXPECT_EQ(unit->values[0], 1);
    const ShaderProgram::Uniform* pixel = cached->getUniform("pixel_size");
    // The count is the number of components: 2 here, with 0.5 in values[0] and 0.25 in values[1].
    EXPECT_EQ(pixel->count, 2);
    EXPECT_EQ(pixel->values[1], 0.25f);
    EXPECT_EQ(ShaderCache::shared().getProgram("gradient"), nullptr);
}

TEST(ShaderCacheTest, UnreadableSourceGivesNoProgramAndOneLogLine) {
    LogCapture log;
    EXPECT_EQ(ShaderProgram::createWithFiles("/nonexistent/a.vsh", "/nonexistent/a.fsh"), nullptr);
    // Both files are missing, but the failed program is reported once, not once per file.
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace engine
