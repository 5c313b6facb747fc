// PixelImage: premultiplied RGBA8 pixels the software renderer draws into and samples from. Row 0
// comes first in memory: drawn into, it is the bottom row (y grows upwards, as in GL's
// framebuffers); sampled, it is v = 0 (an image's first row, as a GL upload places it). A picture
// drawn into one therefore samples the right way up, as a render texture does on the GPU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    // Makes it `width` x `height` (content undefined after a change of size).
    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    }
    uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }
    const uint8_t* row(int y) const {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    }
};

// Pixels of an image, left and bottom included, right and top not.
struct PixelClip {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return right <= left || top <= bottom; }
};

}  // namespace engine
