/*
 * Builds small sprite effects from one shared vertex stage and a fragment source chosen by kind,
 * and keeps the linked programs in the shared shader cache by name. getShader and setShader both
 * check the kind, then go through cachedOrBuilt, which hands back a cached program or creates,
 * prepares, links and caches a new one. The two pass different preparation steps, and these run
 * only on a cache miss, so whichever call first builds a name settles how that program is set up.
 */
#include "effects/CorvaneShader.h"

#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/StandardShaders.h"
#include "engine/io/Log.h"

namespace Corvane {
namespace {

const char* const kGreyscaleFragment = R"(precision lowp float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    float grey = 0.3 * texel.r + 0.59 * texel.g + 0.11 * texel.b;
    gl_FragColor = vec4(grey, grey, grey, texel.a);
}
)";

const char* const kMultiTextureFragment = R"(precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// A see-through texel next to an opaque one turns black: a one-texel outline.
const char* const kOutlineFragment = R"(precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 pixel_size;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = texel;
    if (texel.a >= 0.5) return;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            vec2 offset = vec2(float(dx), float(dy)) * pixel_size;
            if ((dx != 0 || dy != 0) && texture2D(u_texture, v_texCoord + offset).a > 0.5)
                gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        }
    }
}
)";

// Indexed by the SHADER value, so the order must match the enum.
const char* const kFragments[] = {kGreyscaleFragment, kMultiTextureFragment, kOutlineFragment};

// Guards the array lookups by kind: an int cast to SHADER may lie outside 0..2.
bool known(Shader::SHADER kind) {
    return kind >= Shader::GRAYSCALE && kind <= Shader::OUTLINE;
}

// The kind's program under `name`, from the cache or built now with `prepare` run before linking;
// nullptr when it does not link (nothing is cached then).
template <typename Prepare>
engine::ShaderProgram* cachedOrBuilt(Shader::SHADER kind, const char* name, Prepare prepare) {
    engine::ShaderCache& cache = engine::ShaderCache::shared();
    if (engine::ShaderProgram* cached = cache.getProgram(name)) return cached;
    engine::ShaderProgram* program = engine::ShaderProgram::createWithSources(
        engine::shaders::kPositionTextureColorVertex, kFragments[kind]);
    prepare(*program);
    // Returning before addProgram leaves the name free, so a later call tries the build again.
    if (!program->link()) return nullptr;
    cache.addProgram(program, name);
    return program;
}

}  // namespace

engine::ShaderProgram* Shader::getShader(SHADER kind) {
    static const char* const kNames[] = {"corvane_grayscale", "corvane_multitexture", "corvane_outline"};
    if (!known(kind)) return nullptr;
    return cachedOrBuilt(kind, kNames[kind], [kind](engine::ShaderProgram& program) {
        if (kind != MULTITEXTURE) return;
        program.bindAttribLocation("a_texCoord2", 3);
        program.setUniformInt("u_texture", 0);
        program.setUniformInt("u_texture2", 1);
    });
}

void Shader::setShader(engine::Sprite* sprite, SHADER kind) {
    static const char* const kNames[] = {"corvane_grayscale", "corvane_lightmap", "corvane_outline"};
    if (!sprite || !known(kind)) return;
    engine::ShaderProgram* program =
        cachedOrBuilt(kind, kNames[kind], [kind, sprite](engine::ShaderProgram& p) {
            if (kind != OUTLINE) return;
            engine::Texture2D* texture = sprite->getTexture();
            const int width = texture ? texture->getPixelsWide() : 0;
            const int height = texture ? texture->getPixelsHigh() : 0;
            // A sprite with no texture has no texel size; its outline stays off.
            const float stepX = width > 0 ? 1.0f / width : 0.0f;
            const float stepY = height > 0 ? 1.0f / height : 0.0f;
            engine::log("Texture size %d, %d, %f, %f", width, height, stepX, stepY);
            // One texel in texture coordinates: a 64 x 32 texture gives 0.015625 and 0.03125, the
            // distance the outline shader steps to reach its eight neighbours.
            p.setUniformVec2("pixel_size", stepX, stepY);
        });
    // A failed build leaves the sprite with the program it had.
    if (program) sprite->setShaderProgramName(kNames[kind]);
}

}  // namespace Corvane
