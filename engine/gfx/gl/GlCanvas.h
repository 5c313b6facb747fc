// GlCanvas: an off-screen picture the renderer owns (a texture with its framebuffer), for
// screenshots and the two scenes of a transition. Its rows run from the bottom, as GL draws them.
#pragma once

#include <GLES2/gl2.h>

namespace engine {

class GlCanvas {
public:
    GlCanvas() = default;
    ~GlCanvas();
    GlCanvas(const GlCanvas&) = delete;
    GlCanvas& operator=(const GlCanvas&) = delete;

    // Makes the picture `width` x `height` pixels (content undefined after a change); false when the
    // driver refuses it.
    bool resize(int width, int height);
    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void destroy();

    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
