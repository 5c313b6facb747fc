// FontCache: open fonts by file and pixel size, shared by every label that uses them. It runs the
// font backend for as long as it lives.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/gfx/FontLoader.h"
#include "engine/gfx/TrueTypeFont.h"

namespace engine {

class FontCache {
public:
    static FontCache& shared();

    // The font `path` (an asset path) at `pixelSize`, opened on first use; nullptr with `error`
    // set when it does not load. Failures are not remembered, so a font added later still loads.
    TrueTypeFont* font(const std::string& path, int pixelSize, std::string& error);

    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

private:
    friend class EngineContext;
    FontCache();

    std::unique_ptr<FontLoader> loader_;
    std::string loaderError_;
    std::map<std::pair<std::string, int>, std::unique_ptr<TrueTypeFont>> fonts_;
};

}  // namespace engine
