// ShaderCache: shader programs by name, for the life of the process. It starts with the
// standard position-texture-colour program, which sprites without a program name draw with.
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/gfx/ShaderProgram.h"

namespace engine {

class ShaderCache {
public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";

    static ShaderCache& shared();

    // Replaces a program of the same name.
    void addProgram(ShaderProgram* program, const std::string& name);
    // nullptr when no program has that name.
    ShaderProgram* getProgram(const std::string& name) const;

    ShaderCache(const ShaderCache&) = delete;
    ShaderCache& operator=(const ShaderCache&) = delete;

private:
    friend class EngineContext;
    ShaderCache();

    std::map<std::string, RefPtr<ShaderProgram>> programs_;
};

}  // namespace engine
