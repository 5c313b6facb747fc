// GlSurface: the platform's side of a GL renderer: the current GL context and the screen frames
// go to. A window presents by swapping buffers; an off-screen surface keeps its screen in a
// framebuffer object.
#pragma once

namespace engine {

class GlSurface {
public:
    virtual ~GlSurface() = default;

    // The screen's size in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // The framebuffer that is the screen (0 is a window's own).
    virtual unsigned screenFramebuffer() const = 0;
    // Shows the frame just drawn on the screen.
    virtual void present() = 0;
    // Whether presentPart works: the screen keeps what it shows outside the part.
    virtual bool canPresentPart() const { return false; }
    // Shows only that part of the frame just drawn (pixels from the bottom-left corner); the rest
    // of the screen keeps showing what it did.
    virtual void presentPart(int x, int y, int width, int height) {
        (void)x, (void)y, (void)width, (void)height;
        present();
    }
    // A desktop OpenGL 2.1 context rather than OpenGL ES 2: program sources need translating.
    virtual bool isDesktopGl() const = 0;
};

}  // namespace engine
