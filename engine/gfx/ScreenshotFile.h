// ScreenshotFile: how a renderer's picture of the scene becomes a PNG file, the same for every
// renderer: the size checked, the picture taken, its rows written from the top.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Texture2D;

// Writes what `capture` gives for `size` (rounded down to whole pixels) to `path`. False, with
// the reason in `error`, for a size without pixels, a capture that gives nullptr (`refuser`
// names who refused: "the GPU") or a file that cannot be written.
bool writeScreenshot(const Size& size, const std::string& path, const char* refuser,
                     const std::function<Texture2D*(int width, int height)>& capture, std::string& error);

// `width` x `height` RGBA pixels with rows from the bottom (as pictures are drawn) turned into rows
// from the top (as textures and PNG files hold them).
std::vector<uint8_t> rowsFromTop(const uint8_t* bottomUp, int width, int height);

}  // namespace engine
