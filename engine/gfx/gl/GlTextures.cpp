/*
 * Keeps one GL texture for each Texture2D in use, found through two maps: names_ leads from the
 * object to its GL name, entries_ from the name to the version, stamp and framebuffer. nameFor()
 * uploads when the versions differ, and framebufferFor() builds on it. Both maps gain and lose a
 * texture together; white_ is in neither. The GL context must be current for all but stampOf() and
 * white().
 */
#include "engine/gfx/gl/GlTextures.h"

#include <vector>

#include "engine/gfx/Premultiply.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/gl/FramebufferBinding.h"

namespace engine {

GLuint GlTextures::createTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // GL's default minifying filter expects mipmaps, which are not uploaded; ES 2 also needs edge
    // clamping for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

GlTextures::GlTextures() {
    white_ = createTexture();
    const uint8_t texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
}

GlTextures::~GlTextures() {
    for (auto& [name, entry] : entries_) {
        if (entry.framebuffer) glDeleteFramebuffers(1, &entry.framebuffer);
        glDeleteTextures(1, &name);
    }
    glDeleteTextures(1, &white_);
}

void GlTextures::textureGone(const Texture2D& texture) {
    auto named = names_.find(&texture);
    if (named == names_.end()) return;
    GLuint name = named->second;
    names_.erase(named);
    // Found without a check because nameFor() fills both maps together.
    auto it = entries_.find(name);
    if (it->second.framebuffer) glDeleteFramebuffers(1, &it->second.framebuffer);
    entries_.erase(it);
    glDeleteTextures(1, &name);
}

GLuint GlTextures::nameFor(Texture2D& texture) {
    if (texture.getPixelsWide() == 0 || texture.getPixelsHigh() == 0) return 0;
    auto named = names_.find(&texture);
    Entry* known = named == names_.end() ? nullptr : &entries_[named->second];
    if (known && known->version == texture.getVersion()) return named->second;
    // Comes before any name is made, so a failed reload leaves no empty entry behind.
    if (texture.getPixels().empty() && !texture.reloadPixels()) return 0;
    GLuint name = 0;
    if (known) {
        // Keeping the name keeps a framebuffer attached to it usable, but the upload replaces
        // whatever was drawn through it.
        name = named->second;
        glBindTexture(GL_TEXTURE_2D, name);
    } else {
        name = createTexture();
        names_[&texture] = name;
        known = &(entries_[name] = Entry{});
    }
    // Counts from 1, leaving 0 for names without an entry.
    known->stamp = ++uploads_;
    const std::vector<uint8_t> texels = premultipliedTexelsOf(texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.getPixelsWide(), texture.getPixelsHigh(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    // Read after reloadPixels(), so a version changed by the reload does not cause a second
    // upload.
    known->version = texture.getVersion();
    return name;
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
        // Back to 0, so the next call tries again instead of returning a deleted name.
        entry.framebuffer = 0;
    }
    return entry.framebuffer;
}

}  // namespace engine
