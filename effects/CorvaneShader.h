// Corvane::Shader: the publisher library's three built-in programs (greyscale, multi-texture,
// outline), each the standard vertex stage with its own fragment stage, compiled on first use and
// kept in the program cache.
#pragma once

namespace engine {
class ShaderProgram;
class Sprite;
}  // namespace engine

namespace Corvane {

class Shader {
public:
    enum SHADER : int { GRAYSCALE = 0, MULTITEXTURE = 1, OUTLINE = 2 };

    // The cached program of that kind ("corvane_grayscale", "corvane_multitexture",
    // "corvane_outline"), built on first use; nullptr for a kind outside 0..2 or one that does not
    // compile. The multi-texture program binds "a_texCoord2" to 3 and samples "u_texture" on unit 0
    // and "u_texture2" on unit 1.
    static engine::ShaderProgram* getShader(SHADER kind);
    // Gives `sprite` the program of that kind ("corvane_grayscale", "corvane_lightmap",
    // "corvane_outline"), built on first use; a kind outside 0..2 changes nothing. Building the
    // outline program sets its "pixel_size" from this sprite's texture, for every later sprite too.
    static void setShader(engine::Sprite* sprite, SHADER kind);
};

}  // namespace Corvane
