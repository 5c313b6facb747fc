/*
 * Ties a node to one texture and a capacity number, with the filename route going through the
 * shared TextureCache first.
 */
#include "engine/gfx/SpriteBatchNode.h"

#include "engine/gfx/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, unsigned capacity) {
    return createWithTexture(TextureCache::shared().addImage(filename), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    return createAutoreleased<SpriteBatchNode>(texture, capacity);
}

bool SpriteBatchNode::init(Texture2D* texture, unsigned capacity) {
    // A failed image load arrives here as null, and refusing it keeps describe from meeting an
    // empty texture_.
    if (!texture) return false;
    texture_.reset(texture);
    capacity_ = capacity;
    return true;
}

void SpriteBatchNode::describe(NodeDescriber& out) const {
    out.field("texture", texture_->getPath());
}

}  // namespace engine
