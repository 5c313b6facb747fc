// StandardShaders: the GLSL ES 1.00 sources of the engine's standard position-texture-colour
// program, for the shader cache and for effects that pair the vertex stage with their own
// fragment stage.
#pragma once

namespace engine {
namespace shaders {

// Transforms "a_position" by "u_mvpMatrix"; passes "a_color" on as "v_fragmentColor" and
// "a_texCoord" as "v_texCoord".
extern const char* const kPositionTextureColorVertex;
// The texel of "u_texture" at "v_texCoord" times "v_fragmentColor".
extern const char* const kPositionTextureColorFragment;

}  // namespace shaders
}  // namespace engine
