// SpriteBatchNode: a node that names a texture and a capacity for the sprites it will hold.
// Screens declare them; the renderer batches by texture and program on its own, so children
// draw like any others.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

class SpriteBatchNode : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;

    // Autoreleased; nullptr (the texture cache logs why) when the image cannot be loaded.
    static SpriteBatchNode* create(const std::string& filename, unsigned capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);
    bool init(Texture2D* texture, unsigned capacity);

    const char* className() const override { return "SpriteBatchNode"; }

    Texture2D* getTexture() const { return texture_.get(); }
    unsigned getCapacity() const { return capacity_; }

    // Adds "texture" (the image's path).
    void describe(NodeDescriber& out) const override;

private:
    RefPtr<Texture2D> texture_;
    unsigned capacity_ = kDefaultCapacity;
};

}  // namespace engine
