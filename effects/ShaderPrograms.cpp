#include "effects/ShaderPrograms.h"

#include <string>

#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/ShaderProgram.h"

bool compileGameShaderPrograms() {
    bool all = true;
    for (const char* name : {kGrayscaleProgram, kGradientProgram}) {
        const std::string base(name);
        // Made from files, a program comes with "a_position", "a_color" and "a_texCoord" bound.
        engine::ShaderProgram* program = engine::ShaderProgram::createWithFiles(base + ".vsh", base + ".fsh");
        if (!program || !program->link()) {
            all = false;
            continue;
        }
        engine::ShaderCache::shared().addProgram(program, name);
    }
    return all;
}
