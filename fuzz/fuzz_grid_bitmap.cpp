// The puzzle bitmap reader (plain P1 text): any bytes give a bounded grid or a refusal.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "puzzle/PLGridFileParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PLGridFileParser::Bitmap bitmap;
    if (PLGridFileParser::parseBitmap(fuzz::text(data, size), bitmap)) {
        const bool bounded = bitmap.width >= 1 && bitmap.width <= PLGridFileParser::kMaxSide &&
                             bitmap.height >= 1 && bitmap.height <= PLGridFileParser::kMaxSide &&
                             bitmap.cells.size() == static_cast<size_t>(bitmap.width * bitmap.height);
        if (!bounded) std::abort();
    }
    return 0;
}
