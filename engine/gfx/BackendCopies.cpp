#include "engine/gfx/BackendCopies.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Never destroyed: textures may still go while the program's statics are torn down.
std::vector<BackendCopies*>& stores() {
    static auto* live = new std::vector<BackendCopies*>();
    return *live;
}

}  // namespace

BackendCopies::BackendCopies() {
    stores().push_back(this);
}

BackendCopies::~BackendCopies() {
    auto& live = stores();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void BackendCopies::announceGone(const Texture2D& texture) {
    for (BackendCopies* store : stores()) store->textureGone(texture);
}

void BackendCopies::announceGone(const ShaderProgram& program) {
    for (BackendCopies* store : stores()) store->programGone(program);
}

}  // namespace engine
