/*
 * Holds the two GLSL stages as raw strings; they link through the varyings v_fragmentColor and
 * v_texCoord, which must keep matching names and types.
 */
#include "engine/gfx/StandardShaders.h"

namespace engine {
namespace shaders {

const char* const kPositionTextureColorVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvpMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvpMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The coordinate is mediump because the lowp default is too coarse to address texels in a large
// sheet.
const char* const kPositionTextureColorFragment = R"(precision lowp float;
varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

}  // namespace shaders
}  // namespace engine
