// GlTextures: the GPU copies of Texture2D pixels. Uploads premultiplied texels when a texture is
// new or its pixels changed, keeps the framebuffers of textures drawn into, and frees both when
// the texture goes. One instance lives with each GL context; a later context uploads afresh.
#pragma once

#include <GLES2/gl2.h>

#include <unordered_map>

#include "engine/gfx/BackendCopies.h"

namespace engine {

class Texture2D;

class GlTextures final : public BackendCopies {
public:
    GlTextures();
    ~GlTextures() override;
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The GL name holding the texture's current pixels; 0 for a texture with no pixels.
    GLuint nameFor(Texture2D& texture);
    // Different after every upload to any name (names are reused once freed); 0 for names this
    // store did not upload, such as white().
    unsigned long stampOf(GLuint name) const;
    // A framebuffer drawing into the texture, made on first use; 0 when the texture has no pixels
    // or the driver refuses it as a target.
    GLuint framebufferFor(Texture2D& texture);
    // One opaque white texel: what solid colours draw with.
    GLuint white() const { return white_; }

    // A new texture, bound, filtering linearly and clamped at its edges.
    static GLuint createTexture();

    // Frees the texture's copy; the next nameFor uploads it again.
    void textureGone(const Texture2D& texture) override;

private:
    struct Entry {
        unsigned version = 0;  // of the texture's pixels the copy holds
        GLuint framebuffer = 0;
        unsigned long stamp = 0;
    };

    std::unordered_map<const Texture2D*, GLuint> names_;
    std::unordered_map<GLuint, Entry> entries_;
    GLuint white_ = 0;
    unsigned long uploads_ = 0;
};

}  // namespace engine
