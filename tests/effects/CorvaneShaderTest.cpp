/*
 * Exercises the three built-in sprite programs in two ways. The first fixture asks getShader and
 * setShader for programs and inspects the objects they leave in the shared cache: names, attribute
 * slots and uniforms. The second draws sprites through the greyscale and outline programs and
 * reads colours back from the picture. Programs are shared through the cache, so what the first
 * use of a kind sets up is still there for later sprites.
 */
#include "effects/CorvaneShader.h"

#include <gtest/gtest.h>

#include "engine/core/Layer.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/Sprite.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelFixture.h"

namespace {

using Corvane::Shader;
using engine::Color4B;
using testing_support::colorNear;
using testing_support::painted;
using testing_support::solid;

class CorvaneShaderTest : public testing_support::DirectorFixture {};

TEST_F(CorvaneShaderTest, GetShaderCachesEachKindUnderItsName) {
    const struct {
        Shader::SHADER kind;
        const char* name;
    } kinds[] = {{Shader::GRAYSCALE, "corvane_grayscale"},
                 {Shader::MULTITEXTURE, "corvane_multitexture"},
                 {Shader::OUTLINE, "corvane_outline"}};
    for (const auto& k : kinds) {
        engine::ShaderProgram* program = Shader::getShader(k.kind);
        ASSERT_NE(program, nullptr) << k.name;
        EXPECT_EQ(engine::ShaderCache::shared().getProgram(k.name), program);
        EXPECT_EQ(Shader::getShader(k.kind), program) << "built once";
        EXPECT_EQ(program->getAttributeLocations().at("a_texCoord"), 2);
    }
    engine::ShaderProgram* multi = Shader::getShader(Shader::MULTITEXTURE);
    EXPECT_EQ(multi->getAttributeLocations().at("a_texCoord2"), 3);
    for (const auto& [sampler, unit] : {std::pair{"u_texture", 0}, {"u_texture2", 1}}) {
        const engine::ShaderProgram::Uniform* uniform = multi->getUniform(sampler);
        ASSERT_NE(uniform, nullptr) << sampler;
        EXPECT_TRUE(uniform->integer);
        EXPECT_EQ(uniform->values[0], unit);
    }
    // A value that stands for none of the kinds above gives null, not a default program.
    EXPECT_EQ(Shader::getShader(static_cast<Shader::SHADER>(3)), nullptr);
}

TEST_F(CorvaneShaderTest, SetShaderGivesTheSpriteItsKindAndTheOutlineTheFirstSpritesTexelSize) {
    // Width and height differ so that swapped axes would show: the texel size is 1/40 = 0.025 by
    // 1/20 = 0.05.
    engine::Sprite* first = engine::Sprite::createWithTexture(solid(40, 20, {}));
    engine::Sprite* second = engine::Sprite::createWithTexture(solid(8, 8, {}));
    LogCapture log;
    Shader::setShader(first, Shader::OUTLINE);
    EXPECT_EQ(first->getShaderProgramName(), "corvane_outline");
    ASSERT_EQ(log.lines, (std::vector<std::string>{"Texture size 40, 20, 0.025000, 0.050000"}));
    const engine::ShaderProgram::Uniform* pixel =
        engine::ShaderCache::shared().getProgram("corvane_outline")->getUniform("pixel_size");
    ASSERT_NE(pixel, nullptr);
    EXPECT_EQ(pixel->count, 2);
    EXPECT_FLOAT_EQ(pixel->values[0], 0.025f);
    EXPECT_FLOAT_EQ(pixel->values[1], 0.05f);

    // This texture's texel is 1/8 = 0.125, yet the uniform keeps 0.025: the cached program is
    // reused, and both sprites draw with the first one's size.
    Shader::setShader(second, Shader::OUTLINE);
    EXPECT_EQ(log.lines.size(), 1u) << "set only when first built";
    EXPECT_FLOAT_EQ(pixel->values[0], 0.025f);

    // Here setShader differs from getShader: the sprite gets "corvane_lightmap", and
    // "corvane_multitexture" is not built. The null check below needs a cache in which no earlier
    // call has built that program.
    Shader::setShader(second, Shader::MULTITEXTURE);
    EXPECT_EQ(second->getShaderProgramName(), "corvane_lightmap");
    EXPECT_EQ(engine::ShaderCache::shared().getProgram("corvane_multitexture"), nullptr);
    Shader::setShader(second, Shader::GRAYSCALE);
    EXPECT_EQ(second->getShaderProgramName(), "corvane_grayscale");
    // An unknown kind leaves the sprite with the program it had.
    Shader::setShader(second, static_cast<Shader::SHADER>(5));
    EXPECT_EQ(second->getShaderProgramName(), "corvane_grayscale");
}

class CorvaneShaderPixels : public testing_support::PixelFixture {};

TEST_F(CorvaneShaderPixels, BuiltInProgramsDrawGreyAndOutlined) {
    engine::Sprite* grey = engine::Sprite::createWithTexture(solid(10, 10, {255, 128, 0, 255}));
    grey->setPosition(20, 50);
    Shader::setShader(grey, Shader::GRAYSCALE);
    scene()->addChild(grey);

    // An opaque white square inside a transparent 12 x 12 texture, shown at four times its size.
    engine::Sprite* outlined = engine::Sprite::createWithTexture(painted(12, 12, [](int x, int y) {
        // Texels 4 to 7 on both axes are opaque. At scale 4 from (80, 20) they cover x 96 to 112
        // and y 36 to 52 of the picture.
        return x >= 4 && x < 8 && y >= 4 && y < 8 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
    }));
    outlined->setAnchorPoint({0, 0});
    outlined->setPosition(80, 20);
    outlined->setScale(4);
    Shader::setShader(outlined, Shader::OUTLINE);
    // The z-order of -1 puts the blue behind the sprites although it is added after the grey one.
    scene()->addChild(engine::LayerColor::create({0, 0, 255, 255}, 160, 100), -1);
    scene()->addChild(outlined);

    engine::RefPtr<engine::Texture2D> picture = shoot();
    // 0.3 x 255 + 0.59 x 128 = 152.02, with no blue to add.
    EXPECT_TRUE(colorNear(at(*picture, 20, 50), {152, 152, 152, 255}, 3));
    EXPECT_TRUE(colorNear(at(*picture, 80 + 24, 20 + 24), {255, 255, 255, 255})) << "the square";
    // Offset 14 at scale 4 is texel 3, next to the square's first texel, 4. Offset 34 below is
    // texel 8, just past its last, and offset 4 is texel 1, too far away to be outlined.
    EXPECT_TRUE(colorNear(at(*picture, 80 + 14, 20 + 24), {0, 0, 0, 255})) << "the texel left of it";
    EXPECT_TRUE(colorNear(at(*picture, 80 + 24, 20 + 34), {0, 0, 0, 255})) << "the texel above it";
    EXPECT_TRUE(colorNear(at(*picture, 80 + 4, 20 + 24), {0, 0, 255, 255})) << "further away: see-through";
}

}  // namespace
