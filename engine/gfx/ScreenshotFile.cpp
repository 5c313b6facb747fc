/*
 * Saves the picture a caller's callback draws as a PNG, with a text for each way it can fail, and
 * turns bottom-up rows of pixels into top-down ones.
 */
#include "engine/gfx/ScreenshotFile.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "engine/gfx/Texture2D.h"

namespace engine {

bool writeScreenshot(const Size& size, const std::string& path, const char* refuser,
                     const std::function<Texture2D*(int width, int height)>& capture, std::string& error) {
    // The casts come before the check, so a width of 0.5 becomes 0 and is refused.
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0) {
        error = "the picture has no size (no design or frame size is set)";
        return false;
    }
    Texture2D* picture = capture(width, height);
    if (!picture) {
        error = std::string(refuser) + " refused a " + std::to_string(width) + " x " +
                std::to_string(height) + " picture";
        return false;
    }
    // Cleared first, or a failure that sets no errno would report a stale one.
    errno = 0;
    if (stbi_write_png(path.c_str(), width, height, 4, picture->getPixels().data(), width * 4)) return true;
    error = errno ? std::strerror(errno) : "the PNG could not be written";
    return false;
}

std::vector<uint8_t> rowsFromTop(const uint8_t* bottomUp, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> topDown(row * static_cast<size_t>(height));
    // With a height of 3, row 0 is copied from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    bottomUp + static_cast<size_t>(height - 1 - y) * row, row);
    return topDown;
}

}  // namespace engine
