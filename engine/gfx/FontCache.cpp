/*
 * Opens each font once per path and pixel size, and ties the font library's start and shutdown to
 * the cache's own lifetime.
 */
#include "engine/gfx/FontCache.h"

#include <SDL_ttf.h>

namespace engine {

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() : libraryReady_(TTF_Init() == 0) {
    // Copied now, because later SDL errors overwrite the text that TTF_GetError returns.
    if (!libraryReady_) libraryError_ = TTF_GetError();
}

FontCache::~FontCache() {
    // Fonts close before the library they belong to.
    fonts_.clear();
    if (libraryReady_) TTF_Quit();
}

TrueTypeFont* FontCache::font(const std::string& path, int pixelSize, std::string& error) {
    const auto key = std::make_pair(path, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    if (!libraryReady_) {
        error = libraryError_;
        return nullptr;
    }
    std::unique_ptr<TrueTypeFont> opened = TrueTypeFont::open(path, pixelSize, error);
    if (!opened) return nullptr;
    // The map owns the font, so the pointer stays good for callers while other entries are added.
    return (fonts_[key] = std::move(opened)).get();
}

}  // namespace engine
