/*
 * Holds a shader pair's sources, attribute locations and uniform values as plain data, and hands
 * itself to a renderer when it is to be linked. Creation from files reads both texts, then takes
 * the same path as creation from sources. The typed uniform setters meet in one function that
 * renews the program's stamp and asks for a redraw when a value really changes.
 */
#include "engine/gfx/ShaderProgram.h"

#include "engine/core/Director.h"
#include "engine/gfx/BackendCopies.h"
#include "engine/gfx/CreateWith.h"
#include "engine/gfx/Renderer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace engine {
// ---- creation --------------------------------------------------------------------------------

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexSource,
                                                const std::string& fragmentSource) {
    return createWith<ShaderProgram>(
        [&](ShaderProgram& p) { return p.initWithSources(vertexSource, fragmentSource); });
}

ShaderProgram* ShaderProgram::createWithFiles(const std::string& vertexFile,
                                              const std::string& fragmentFile) {
    return createWith<ShaderProgram>(
        [&](ShaderProgram& p) { return p.initWithFiles(vertexFile, fragmentFile); });
}

bool ShaderProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    if (vertexSource.empty() || fragmentSource.empty()) return false;
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    // Replaces the whole map, so a custom location must be bound after this call or it is lost.
    attributes_ = {{kAttributePositionName, kAttributePosition},
                   {kAttributeColorName, kAttributeColor},
                   {kAttributeTexCoordName, kAttributeTexCoord}};
    return true;
}

bool ShaderProgram::initWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    const FileUtils& files = FileUtils::shared();
    const std::string vertex = files.readText(vertexFile);
    const std::string fragment = files.readText(fragmentFile);
    if (vertex.empty() || fragment.empty()) {
        // When both files fail, the one line names the vertex file.
        log("shader %s cannot be read", (vertex.empty() ? vertexFile : fragmentFile).c_str());
        return false;
    }
    return initWithSources(vertex, fragment);
}

ShaderProgram::~ShaderProgram() {
    // Announced from the destructor's body, while the sources and maps still exist.
    BackendCopies::announceGone(*this);
}

// ---- linking ---------------------------------------------------------------------------------

bool ShaderProgram::link() {
    return link(Director::shared().getRenderer());
}

bool ShaderProgram::link(Renderer& renderer) {
    std::string error;
    if (renderer.linkProgram(*this, error)) return true;
    log("shader program failed: %s", error.c_str());
    return false;
}

// ---- attributes and uniforms -----------------------------------------------------------------

void ShaderProgram::bindAttribLocation(const std::string& name, int location) {
    attributes_[name] = location;
}

void ShaderProgram::setUniformInt(const std::string& name, int value) {
    setUniform(name, Uniform{true, 1, {static_cast<float>(value), 0, 0, 0}});
}

void ShaderProgram::setUniformFloat(const std::string& name, float value) {
    setUniform(name, Uniform{false, 1, {value, 0, 0, 0}});
}

void ShaderProgram::setUniformVec2(const std::string& name, float x, float y) {
    setUniform(name, Uniform{false, 2, {x, y, 0, 0}});
}

void ShaderProgram::setUniform(const std::string& name, const Uniform& value) {
    Uniform& slot = uniforms_[name];
    // A fresh slot has count 0 and setters pass 1 or 2, so a first value of 0 still counts as a
    // change. Setting 0 again returns here, keeping the stamp and causing no redraw.
    if (slot.integer == value.integer && slot.count == value.count && slot.values == value.values) return;
    slot = value;
    stamp_ = nextStamp();
    // Programs are shared: whatever draws with this one may look different now.
    Director::shared().setNeedsRedraw();
}

unsigned long ShaderProgram::nextStamp() {
    static unsigned long stamps = 0;
    // One counter serves all programs: two new ones get 1 and 2, and changing the first gives it
    // 3. Counters of their own could make different programs show equal stamps.
    return ++stamps;
}

const ShaderProgram::Uniform* ShaderProgram::getUniform(const std::string& name) const {
    auto it = uniforms_.find(name);
    // Points into the map, so later sets of this name show through it.
    return it == uniforms_.end() ? nullptr : &it->second;
}

}  // namespace engine
