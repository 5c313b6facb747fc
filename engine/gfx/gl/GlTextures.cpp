/*
 * Keeps one table, keyed by GL name, that ties each uploaded texture to its owner, its optional
 * framebuffer and the stamp of its last upload. Drawing asks nameFor, which uploads only when the
 * version recorded in the texture's GpuCopy is out of date; framebufferFor goes through it first,
 * so a target has current pixels and an entry. Texture2D reports freed names through a plain
 * static callback, which finds the table through a file-wide pointer. GL calls run throughout, so
 * the context must be current.
 */
#include "engine/gfx/gl/GlTextures.h"

#include <vector>

#include "engine/gfx/Premultiply.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/gl/FramebufferBinding.h"

namespace engine {
namespace {

GlTextures* live = nullptr;

}  // namespace

// Leaves the new texture bound, and callers upload straight after without binding. The linear
// minifying filter matters: GL's default one expects mipmaps, and only level 0 is ever filled.
GLuint GlTextures::createTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

GlTextures::GlTextures() {
    live = this;
    Texture2D::setGpuReleaser(&GlTextures::release);
    white_ = createTexture();
    const uint8_t texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
}

GlTextures::~GlTextures() {
    Texture2D::setGpuReleaser(nullptr);
    live = nullptr;
    // Each owner is dereferenced here, so an entry must be released before its texture is
    // destroyed.
    for (auto& [name, entry] : entries_) {
        entry.owner->gpuCopy() = Texture2D::GpuCopy();
        if (entry.framebuffer) glDeleteFramebuffers(1, &entry.framebuffer);
        glDeleteTextures(1, &name);
    }
    glDeleteTextures(1, &white_);
}

void GlTextures::release(unsigned name) {
    if (!live) return;
    auto it = live->entries_.find(name);
    if (it == live->entries_.end()) return;
    if (it->second.framebuffer) glDeleteFramebuffers(1, &it->second.framebuffer);
    live->entries_.erase(it);
    const GLuint texture = name;
    glDeleteTextures(1, &texture);
}

GLuint GlTextures::nameFor(Texture2D& texture) {
    if (texture.getPixelsWide() == 0 || texture.getPixelsHigh() == 0) return 0;
    Texture2D::GpuCopy& copy = texture.gpuCopy();
    auto it = entries_.find(copy.name);
    // A matching name is not enough: if the entry belongs to another texture, uploading would
    // overwrite that one's pixels.
    const bool known = it != entries_.end() && it->second.owner == &texture;
    if (known && copy.version == texture.getVersion()) return copy.name;
    // On failure the recorded version stays as it was, so the next call tries again.
    if (texture.getPixels().empty() && !texture.reloadPixels()) return 0;
    if (known) {
        glBindTexture(GL_TEXTURE_2D, copy.name);
    } else {
        copy.name = createTexture();
        entries_[copy.name] = Entry{&texture, 0, 0};
    }
    // Counting up first makes the first stamp 1, keeping 0 free for unknown names.
    entries_[copy.name].stamp = ++uploads_;
    const std::vector<uint8_t> texels = premultipliedTexelsOf(texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.getPixelsWide(), texture.getPixelsHigh(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    copy.version = texture.getVersion();
    return copy.name;
}

unsigned long GlTextures::stampOf(GLuint name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : it->second.stamp;
}

GLuint GlTextures::framebufferFor(Texture2D& texture) {
    const GLuint name = nameFor(texture);
    if (name == 0) return 0;
    Entry& entry = entries_[name];
    if (entry.framebuffer) return entry.framebuffer;
    // Quads already collected still go where they were meant to.
    const FramebufferBinding keep;
    glGenFramebuffers(1, &entry.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &entry.framebuffer);
        // Back at 0, the entry makes a later call try again.
        entry.framebuffer = 0;
    }
    return entry.framebuffer;
}

}  // namespace engine
