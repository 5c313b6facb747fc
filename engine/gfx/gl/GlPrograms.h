// GlPrograms: ShaderProgram pairs compiled and linked on the GPU, with the uniform locations the
// renderer sets. A pair that fails to compile or link keeps its GL name, marked failed with the
// driver's message, so it is tried only once. One instance lives with each GL context.
#pragma once

#include <GLES2/gl2.h>

#include <map>
#include <string>
#include <unordered_map>

#include "engine/gfx/BackendCopies.h"

namespace engine {

class ShaderProgram;

class GlPrograms final : public BackendCopies {
public:
    // A desktop OpenGL context gets GLSL ES 1.00 sources translated to GLSL 1.20.
    explicit GlPrograms(bool desktopGl);
    ~GlPrograms() override;

    enum class State { Unlinked, Linked, Failed };
    State stateOf(const ShaderProgram& program) const;
    // Compiles and links when not tried yet. False with the driver's message when it failed.
    bool link(ShaderProgram& program, std::string& error);
    // Makes a linked program current with `projection` (column-major 4 x 4) as "u_mvpMatrix",
    // texture unit 0 as "u_texture" and the program's own uniform values.
    void use(ShaderProgram& program, const float* projection, unsigned projectionSerial);
    // The program's GL name; 0 before it is tried.
    GLuint nameOf(const ShaderProgram& program) const;

    // Frees the program's GL name.
    void programGone(const ShaderProgram& program) override;

private:
    struct Entry {
        GLuint name = 0;
        bool linked = false;
        std::string error;
        GLint mvp = -1;
        GLint texture = -1;
        unsigned projectionSerial = 0;
        std::map<std::string, GLint> uniforms;
    };

    Entry* entryOf(const ShaderProgram& program);
    const Entry* entryOf(const ShaderProgram& program) const;
    GLuint compile(GLenum stage, const std::string& source, std::string& error) const;

    bool desktopGl_;
    std::unordered_map<const ShaderProgram*, Entry> entries_;
    GLuint current_ = 0;
};

}  // namespace engine
