/*
 * Builds GL programs from ShaderPrograms and makes them current for drawing. link() compiles and
 * links once per ShaderProgram and records the outcome, good or bad, in an entry; use() then works
 * from that entry, skipping the bind and the projection upload when they are already in place.
 * Entries are keyed by the ShaderProgram's address, so programGone() has to run before that
 * address can belong to another one. The GL calls need the context current.
 */
#include "engine/gfx/gl/GlPrograms.h"

#include <sstream>
#include <vector>

#include "engine/gfx/ShaderProgram.h"

namespace engine {
namespace {

// GLSL 1.20 has no precision qualifiers: they become empty words and precision statements go.
std::string desktopSource(const std::string& source) {
    // The version directive has to come before everything else in the shader, so it leads here and
    // the source's own one is dropped below.
    std::string out = "#version 120\n#define lowp\n#define mediump\n#define highp\n";
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        // Only the first word is tested and the whole line goes, so code sharing a line with a
        // precision statement would be lost too.
        if (first == "precision" || first == "#version") continue;
        out += line + "\n";
    }
    return out;
}

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the closing NUL, so 0 or 1 means an empty log; the buffer still
    // gets one zero byte, which reads as an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string message(text.data());
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message.empty() ? "no message from the driver" : message;
}

}  // namespace

GlPrograms::GlPrograms(bool desktopGl) : desktopGl_(desktopGl) {}

GlPrograms::~GlPrograms() {
    // GL keeps a deleted program alive while it is current, so it is unbound first.
    glUseProgram(0);
    for (auto& [program, entry] : entries_) glDeleteProgram(entry.name);
}

void GlPrograms::programGone(const ShaderProgram& program) {
    auto it = entries_.find(&program);
    if (it == entries_.end()) return;
    const GLuint name = it->second.name;
    entries_.erase(it);
    // GL may hand the freed name to a later program; if it stayed in `current_`, use() would take
    // that program as already bound and skip glUseProgram.
    if (current_ == name) current_ = 0;
    glDeleteProgram(name);
}

GLuint GlPrograms::nameOf(const ShaderProgram& program) const {
    const Entry* entry = entryOf(program);
    return entry ? entry->name : 0;
}

const GlPrograms::Entry* GlPrograms::entryOf(const ShaderProgram& program) const {
    auto it = entries_.find(&program);
    return it == entries_.end() ? nullptr : &it->second;
}

GlPrograms::Entry* GlPrograms::entryOf(const ShaderProgram& program) {
    return const_cast<Entry*>(static_cast<const GlPrograms*>(this)->entryOf(program));
}

GlPrograms::State GlPrograms::stateOf(const ShaderProgram& program) const {
    const Entry* entry = entryOf(program);
    if (!entry) return State::Unlinked;
    return entry->linked ? State::Linked : State::Failed;
}

// ---- linking ---------------------------------------------------------------------------------

GLuint GlPrograms::compile(GLenum stage, const std::string& source, std::string& error) const {
    const std::string text = desktopGl_ ? desktopSource(source) : source;
    const char* pointer = text.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " stage does not compile: " + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

bool GlPrograms::link(ShaderProgram& program, std::string& error) {
    // A second call answers from the entry, with the stored message after a failure, and never
    // compiles again until programGone() removes the entry.
    if (const Entry* known = entryOf(program)) {
        error = known->error;
        return known->linked;
    }
    const GLuint name = glCreateProgram();
    // The entry is made before compiling, so a failure leaves one behind and stateOf() reports
    // Failed rather than Unlinked.
    Entry& entry = entries_[&program];
    entry.name = name;

    const GLuint vertex = compile(GL_VERTEX_SHADER, program.getVertexSource(), error);
    const GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, program.getFragmentSource(), error) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        entry.error = error;
        return false;
    }
    glAttachShader(name, vertex);
    glAttachShader(name, fragment);
    // Attribute locations take effect only at the next link, so they are bound before
    // glLinkProgram.
    for (const auto& [attribute, location] : program.getAttributeLocations())
        glBindAttribLocation(name, static_cast<GLuint>(location), attribute.c_str());
    glLinkProgram(name);
    // Once linked, the program keeps what it needs; the stages can go.
    glDetachShader(name, vertex);
    glDetachShader(name, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = entry.error = "does not link: " + infoLog(name, true);
        return false;
    }
    entry.linked = true;
    entry.mvp = glGetUniformLocation(name, ShaderProgram::kUniformMvpMatrix);
    entry.texture = glGetUniformLocation(name, ShaderProgram::kUniformTexture);
    return true;
}

// ---- drawing ---------------------------------------------------------------------------------

void GlPrograms::use(ShaderProgram& program, const float* projection, unsigned projectionSerial) {
    Entry* entry = entryOf(program);
    if (!entry || !entry->linked) return;
    const GLuint name = entry->name;
    if (current_ != name) {
        glUseProgram(name);
        current_ = name;
    }
    // Uniform values belong to each GL program, so each entry remembers the serial it last
    // received. With serial 7 already sent, drawing again at 7 uploads nothing; at 8 the matrix
    // goes out again.
    if (entry->projectionSerial != projectionSerial) {
        if (entry->mvp >= 0) glUniformMatrix4fv(entry->mvp, 1, GL_FALSE, projection);
        if (entry->texture >= 0) glUniform1i(entry->texture, 0);
        entry->projectionSerial = projectionSerial;
    }
    for (const auto& [uniform, value] : program.getUniforms()) {
        auto found = entry->uniforms.find(uniform);
        // The location is looked up once per name and kept, even when it is -1 because the linked
        // program has no such active uniform.
        if (found == entry->uniforms.end())
            found = entry->uniforms.emplace(uniform, glGetUniformLocation(name, uniform.c_str())).first;
        const GLint location = found->second;
        if (location < 0) continue;
        if (value.integer) {
            glUniform1i(location, static_cast<GLint>(value.values[0]));
        } else if (value.count == 2) {
            glUniform2f(location, value.values[0], value.values[1]);
        } else {
            glUniform1f(location, value.values[0]);
        }
    }
}

}  // namespace engine
