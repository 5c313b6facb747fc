#include "engine/gfx/ShaderCache.h"

#include "engine/core/Director.h"
#include "engine/core/EngineContext.h"
#include "engine/gfx/StandardShaders.h"

namespace engine {

ShaderCache& ShaderCache::shared() {
    return EngineContext::current().get<ShaderCache>();
}

ShaderCache::ShaderCache() {
    // Made by hand: the cache can come into being outside a frame, where nothing drains the pool.
    ShaderProgram* standard = new ShaderProgram();
    standard->initWithSources(shaders::kPositionTextureColorVertex, shaders::kPositionTextureColorFragment);
    programs_[kPositionTextureColor] = standard;
    standard->release();
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& name) {
    if (!program || name.empty()) return;
    programs_[name] = program;
    // Sprites look their program up by name when drawn.
    Director::shared().setNeedsRedraw();
}

ShaderProgram* ShaderCache::getProgram(const std::string& name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.get();
}

}  // namespace engine
