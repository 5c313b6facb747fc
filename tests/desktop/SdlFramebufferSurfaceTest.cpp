// The window's framebuffer shows the picture's parts in its own pixel format, rows flipped, and
// leaves the rest as it was.
#include "engine/platform/desktop/SdlFramebufferSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {

// The picture is shown whole, then with its bytes inverted over one part only. No byte equals 255
// minus itself, so a pixel left from the wrong showing fails.
TEST(SdlFramebufferSurfaceTest, ShowsEachPartInTheWindowsFormatAndNothingElse) {
    // SDL picks its video driver when the video subsystem starts, so this has to come first.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SdlFramebufferSurface::prepareHints();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 7, 5, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    std::string error;
    auto surface = SdlFramebufferSurface::create(window, error);
    ASSERT_NE(surface, nullptr) << error;
    PixelImage picture;
    picture.resize(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            uint8_t* p = picture.row(y) + x * 4;
            // Red differs by column and green by row, so a shifted or unflipped copy is noticed.
            // Nothing wraps: red ends at 190, green at 180, and blue stays at 76 or more.
            p[0] = static_cast<uint8_t>(10 + x * 30);
            p[1] = static_cast<uint8_t>(20 + y * 40);
            p[2] = static_cast<uint8_t>(200 - x * 20 - y);
            p[3] = 255;
        }
    }
    surface->present(picture, {{0, 0, 7, 5}});
    for (uint8_t& byte : picture.pixels) byte = static_cast<uint8_t>(255 - byte);
    const PixelClip part{2, 1, 6, 3};
    surface->present(picture, {part});

    const SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Row y = 0 is the picture's bottom and the surface's row 4. Rows are a pitch apart,
            // which may include padding.
            const auto* at = static_cast<const uint8_t*>(shown->pixels) + (4 - y) * shown->pitch +
                             x * shown->format->BytesPerPixel;
            Uint32 value = 0;
            std::memcpy(&value, at, shown->format->BytesPerPixel);
            uint8_t r, g, b;
            SDL_GetRGB(value, shown->format, &r, &g, &b);
            const bool inPart = x >= part.left && x < part.right && y >= part.bottom && y < part.top;
            const uint8_t* p = picture.row(y) + x * 4;
            // The picture now holds inverted bytes: a first red of 10 became 245, and |255 - 245|
            // gives 10 back.
            const int flip = inPart ? 0 : 255;  // outside the part: the first picture
            EXPECT_EQ(r, std::abs(flip - p[0])) << x << ", " << y;
            EXPECT_EQ(g, std::abs(flip - p[1])) << x << ", " << y;
            EXPECT_EQ(b, std::abs(flip - p[2])) << x << ", " << y;
        }
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
