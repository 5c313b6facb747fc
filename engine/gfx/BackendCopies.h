// BackendCopies: a renderer backend's store of what it made from textures and programs (GPU
// names, premultiplied images). The core objects hold nothing of any backend: each store listens
// while it lives and is told when a texture or a program goes, so it frees its copy. Several
// stores may live at once (two renderers, one per context), each with copies of its own.
#pragma once

namespace engine {

class ShaderProgram;
class Texture2D;

class BackendCopies {
public:
    BackendCopies();
    virtual ~BackendCopies();
    BackendCopies(const BackendCopies&) = delete;
    BackendCopies& operator=(const BackendCopies&) = delete;

    // The object is being destroyed (on the main thread): free what was made from it.
    virtual void textureGone(const Texture2D&) {}
    virtual void programGone(const ShaderProgram&) {}

    // From the destructors of Texture2D and ShaderProgram: tells every live store.
    static void announceGone(const Texture2D& texture);
    static void announceGone(const ShaderProgram& program);
};

}  // namespace engine
