// On an X server (under xvfb-run, say; skipped without a display) the window shows the picture's
// parts in its own pixel format, rows flipped, and keeps the rest; a frame written while the
// server may still be reading the one before waits for it.
#if defined(PEGLOOM_HAVE_XSHM)
#include "engine/platform/desktop/X11ShmSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace engine {
namespace {

class X11ShmSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
        display_ = info.info.x11.display;
        xwindow_ = info.info.x11.window;
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    // The pixel at (x, y) of a window `height` pixels high, y from the bottom, as the server
    // holds it.
    void shown(int x, int y, uint8_t (&rgb)[3], int height = kHeight) {
        XSync(display_, False);
        XImage* image = XGetImage(display_, xwindow_, x, height - 1 - y, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        rgb[0] = static_cast<uint8_t>(pixel >> 16);
        rgb[1] = static_cast<uint8_t>(pixel >> 8);
        rgb[2] = static_cast<uint8_t>(pixel);
    }

    static constexpr int kWidth = 7;
    static constexpr int kHeight = 5;
    SDL_Window* window_ = nullptr;
    Display* display_ = nullptr;
    Window xwindow_ = 0;
};

TEST_F(X11ShmSurfaceTest, ShowsEachPartInTheWindowsFormatAndNothingElse) {
    std::string error;
    auto surface = X11ShmSurface::create(window_, error);
    ASSERT_NE(surface, nullptr) << error;
    ASSERT_EQ(surface->screenWidth(), kWidth);
    ASSERT_EQ(surface->screenHeight(), kHeight);
    PixelImage picture;
    picture.resize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = picture.row(y) + x * 4;
            p[0] = static_cast<uint8_t>(10 + x * 30);
            p[1] = static_cast<uint8_t>(20 + y * 40);
            p[2] = static_cast<uint8_t>(200 - x * 20 - y);
            p[3] = 255;
        }
    }
    surface->present(picture, {{0, 0, kWidth, kHeight}});
    for (uint8_t& byte : picture.pixels) byte = static_cast<uint8_t>(255 - byte);
    const PixelClip part{2, 1, 6, 3};
    // At once after the first: the server may not have read it yet.
    surface->present(picture, {part});

    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t rgb[3];
            shown(x, y, rgb);
            const bool inPart = x >= part.left && x < part.right && y >= part.bottom && y < part.top;
            const uint8_t* p = picture.row(y) + x * 4;
            const int flip = inPart ? 0 : 255;  // outside the part: the first picture
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(rgb[c], std::abs(flip - p[c])) << x << ", " << y << " " << c;
        }
    }
}

TEST_F(X11ShmSurfaceTest, APictureOfAnotherSizeShowsNothingAndTheNewSizeGetsItsImage) {
    std::string error;
    auto surface = X11ShmSurface::create(window_, error);
    ASSERT_NE(surface, nullptr) << error;
    PixelImage picture;
    picture.resize(kWidth + 3, kHeight);
    surface->present(picture, {{0, 0, kWidth + 3, kHeight}});  // the window is smaller: nothing shown

    SDL_SetWindowSize(window_, kWidth + 3, kHeight + 2);
    XWindowAttributes attributes{};
    for (int tries = 0; tries < 100 && attributes.width != kWidth + 3; ++tries) {
        SDL_Delay(10);
        SDL_PumpEvents();
        XGetWindowAttributes(display_, xwindow_, &attributes);
    }
    ASSERT_EQ(attributes.width, kWidth + 3);
    ASSERT_EQ(surface->screenWidth(), kWidth + 3);
    picture.resize(kWidth + 3, kHeight + 2);
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = 12;
        picture.pixels[i + 1] = 34;
        picture.pixels[i + 2] = 56;
        picture.pixels[i + 3] = 255;
    }
    surface->present(picture, {{0, 0, kWidth + 3, kHeight + 2}});
    uint8_t rgb[3];
    shown(kWidth + 2, kHeight + 1, rgb, kHeight + 2);
    EXPECT_EQ(rgb[0], 12);
    EXPECT_EQ(rgb[1], 34);
    EXPECT_EQ(rgb[2], 56);
}

}  // namespace
}  // namespace engine
#endif
