// The tutorial's veil. A page paints the veil red and the places it points at black (its soft
// shapes fade from black to red): red becomes a dark teal shade over the picture beneath, black
// lets the picture through, and the fades between them give soft-edged windows.
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;

const vec3 kShade = vec3(0.04, 0.18, 0.2);
const float kVeilRed = 200.0 / 255.0;
const float kDarkness = 0.78;

void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    float veil = smoothstep(0.0, kVeilRed, texel.r) * texel.a;
    // Colours are drawn premultiplied by their alpha.
    gl_FragColor = vec4(kShade, 1.0) * (kDarkness * veil * v_fragmentColor.a);
}
