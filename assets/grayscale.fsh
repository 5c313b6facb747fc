// Draws its input in grey (the paused board), keeping its transparency.
precision lowp float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
    vec4 colour = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    float grey = dot(colour.rgb, vec3(0.3, 0.59, 0.11));
    gl_FragColor = vec4(vec3(grey), colour.a);
}
