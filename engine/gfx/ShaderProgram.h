// ShaderProgram: a GLSL ES 1.00 vertex and fragment pair with its attribute bindings and the
// uniform values to set when drawing with it. The renderer compiles and links it on the GPU the
// first time it draws with it; without a GPU it is only data.
//
// Conventions of every program the engine draws with:
// - attributes "a_position" (location 0, vec4 in design units), "a_color" (1, vec4, the node's
//   displayed colour and opacity, 0..1, premultiplied) and "a_texCoord" (2, vec2);
// - uniform "u_mvpMatrix" (mat4), set by the renderer; sampler "u_texture" on texture unit 0;
// - the standard vertex stage passes the colour on as "v_fragmentColor" and the texture
//   coordinate as "v_texCoord".
// Alpha: Texture2D pixels hold straight alpha, but on the GPU every colour is premultiplied (the
// renderer multiplies texels and "a_color" by their alpha and blends with 1, 1 - source alpha), so
// a fragment stage samples and outputs premultiplied colour, and render textures hold
// premultiplied pictures that draw correctly wherever they are shown.
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/gfx/PixelShader.h"

namespace engine {

class Renderer;

class ShaderProgram : public Ref {
public:
    static constexpr int kAttributePosition = 0;
    static constexpr int kAttributeColor = 1;
    static constexpr int kAttributeTexCoord = 2;
    static constexpr const char* kAttributePositionName = "a_position";
    static constexpr const char* kAttributeColorName = "a_color";
    static constexpr const char* kAttributeTexCoordName = "a_texCoord";
    static constexpr const char* kUniformMvpMatrix = "u_mvpMatrix";
    static constexpr const char* kUniformTexture = "u_texture";

    // ---- creation (autoreleased) ----
    // The three standard attributes come bound. nullptr for an empty source.
    static ShaderProgram* createWithSources(const std::string& vertexSource,
                                            const std::string& fragmentSource);
    // Sources from asset files; nullptr and one log line when either cannot be read or is empty.
    static ShaderProgram* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    bool initWithFiles(const std::string& vertexFile, const std::string& fragmentFile);

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

    // ---- attributes ----
    // Takes effect at the GPU link, so bind before the program is first drawn with.
    void bindAttribLocation(const std::string& name, int location);
    const std::map<std::string, int>& getAttributeLocations() const { return attributes_; }

    // ---- uniforms (kept here, applied by the renderer on every draw with the program) ----
    struct Uniform {
        bool integer = false;  // glUniform1i rather than glUniformNf
        int count = 0;         // components used, 1 or 2
        std::array<float, 4> values{};
    };
    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, float x, float y);
    const std::map<std::string, Uniform>& getUniforms() const { return uniforms_; }
    // nullptr when the uniform was never set.
    const Uniform* getUniform(const std::string& name) const;
    // Different for every program and after every change of a uniform value, process-wide, so
    // the renderer can tell whether drawing with it looks as it did.
    unsigned long getStamp() const { return stamp_; }

    // ---- linking ----
    // Compiles and links the pair now with the attributes bound so far, through `renderer` (the
    // director's when none is given). False, with the driver's message in the log, when that
    // fails. Without a GPU there is nothing to check and every program links.
    bool link();
    bool link(Renderer& renderer);

    // ---- the software renderer's stage ----
    // The CPU counterpart of the fragment stage (the same maths on premultiplied colours), which
    // the software renderer draws with; nullptr, the default, is the standard stage.
    void setPixelShader(PixelShader shader) { pixelShader_ = shader; }
    PixelShader getPixelShader() const { return pixelShader_; }

    // ---- what its picture allows ----
    // True for a program whose every output is a fixed weighted sum of the one texel beneath
    // (grey): run over a picture before or after the picture is scaled, it gives the same pixels
    // within rounding, so a picture it made may be kept and shown scaled. False by default.
    void setCommutesWithScaling(bool commutes) { commutesWithScaling_ = commutes; }
    bool commutesWithScaling() const { return commutesWithScaling_; }

    // The renderers' compiled copies are theirs (see BackendCopies): they are told when it goes.
    ~ShaderProgram() override;

private:
    void setUniform(const std::string& name, const Uniform& value);
    static unsigned long nextStamp();

    std::string vertexSource_;
    std::string fragmentSource_;
    std::map<std::string, int> attributes_;
    std::map<std::string, Uniform> uniforms_;
    PixelShader pixelShader_ = nullptr;
    bool commutesWithScaling_ = false;
    unsigned long stamp_ = nextStamp();
};

}  // namespace engine
