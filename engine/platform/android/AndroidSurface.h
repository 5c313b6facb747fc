// AndroidSurface: the GL surface the Android host made current: the window's own framebuffer, at
// the size the host last reported. Presenting is the host's swap; this only notes that a frame
// was finished, for the frame loop to tell the host.
#pragma once

#include "engine/gfx/gl/GlSurface.h"

namespace engine {

class AndroidSurface : public GlSurface {
public:
    AndroidSurface(int width, int height) : width_(width), height_(height) {}

    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Whether a frame was presented since the last take.
    bool takePresented() {
        const bool was = presented_;
        presented_ = false;
        return was;
    }

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    unsigned screenFramebuffer() const override { return 0; }
    void present() override { presented_ = true; }
    bool isDesktopGl() const override { return false; }

private:
    int width_;
    int height_;
    bool presented_ = false;
};

}  // namespace engine
