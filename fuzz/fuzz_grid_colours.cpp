// The puzzle colour reader (plain P3 text): one 0xRRGGBB value per hole, whatever the bytes.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "puzzle/PLGridFileParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the grid's shape, as the bitmap would.
    if (size == 0) return 0;
    const int width = 1 + data[0] % PLGridFileParser::kMaxSide;
    const int height = 1 + (data[0] / PLGridFileParser::kMaxSide) % PLGridFileParser::kMaxSide;
    std::vector<int> colours = PLGridFileParser::parseColours(fuzz::text(data + 1, size - 1), width, height);
    if (colours.size() != static_cast<size_t>(width * height)) std::abort();
    for (int colour : colours)
        if (colour < 0 || colour > 0xFFFFFF) std::abort();
    return 0;
}
