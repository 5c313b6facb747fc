/*
 * Pairs a texture with a framebuffer that draws into it, rebuilding both when the size changes and
 * holding neither after a failure.
 */
#include "engine/gfx/gl/GlCanvas.h"

#include "engine/gfx/gl/FramebufferBinding.h"
#include "engine/gfx/gl/GlTextures.h"

namespace engine {

GlCanvas::~GlCanvas() {
    destroy();
}

void GlCanvas::destroy() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    width_ = height_ = 0;
}

bool GlCanvas::resize(int width, int height) {
    if (texture_ && width == width_ && height == height_) return true;
    destroy();
    if (width <= 0 || height <= 0) return false;
    // Made after destroy, because deleting the bound framebuffer resets the binding to 0; it
    // restores the binding on both returns below.
    const FramebufferBinding keep;
    texture_ = GlTextures::createTexture();
    // Acts on the bound texture, so createTexture must leave the new one bound.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        destroy();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

}  // namespace engine
