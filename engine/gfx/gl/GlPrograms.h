// GlPrograms: ShaderProgram pairs compiled and linked on the GPU, with the uniform locations the
// renderer sets. A pair that fails to compile or link keeps its GL name, marked failed with the
// driver's message, so it is tried only once. When this store goes, every program forgets its GL
// name.
#pragma once

#include <GLES2/gl2.h>

#include <map>
#include <string>
#include <unordered_map>

namespace engine {

class ShaderProgram;

class GlPrograms {
public:
    // A desktop OpenGL context gets GLSL ES 1.00 sources translated to GLSL 1.20.
    explicit GlPrograms(bool desktopGl);
    ~GlPrograms();
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;

    enum class State { Unlinked, Linked, Failed };
    State stateOf(const ShaderProgram& program) const;
    // Compiles and links when not tried yet. False with the driver's message when it failed.
    bool link(ShaderProgram& program, std::string& error);
    // Makes a linked program current with `projection` (column-major 4 x 4) as "u_mvpMatrix",
    // texture unit 0 as "u_texture" and the program's own uniform values.
    void use(ShaderProgram& program, const float* projection, unsigned projectionSerial);

private:
    struct Entry {
        ShaderProgram* owner = nullptr;
        bool linked = false;
        std::string error;
        GLint mvp = -1;
        GLint texture = -1;
        unsigned projectionSerial = 0;
        std::map<std::string, GLint> uniforms;
    };

    static void release(unsigned name);
    Entry* entryOf(const ShaderProgram& program);
    const Entry* entryOf(const ShaderProgram& program) const;
    GLuint compile(GLenum stage, const std::string& source, std::string& error) const;

    bool desktopGl_;
    std::unordered_map<GLuint, Entry> entries_;
    GLuint current_ = 0;
};

}  // namespace engine
