/*
 * Looks a font up by path and pixel size together and, on a miss, reads the whole file and hands
 * its bytes to the loader, so one file used at sizes 30 and 60 is read twice and kept as two
 * fonts.
 */
#include "engine/gfx/FontCache.h"

#include "engine/core/EngineContext.h"
#include "engine/io/FileUtils.h"

namespace engine {

FontCache& FontCache::shared() {
    return EngineContext::current().get<FontCache>();
}

FontCache::FontCache() : loader_(makeFontLoader(loaderError_)) {}

FontCache::~FontCache() {
    // Fonts close before the backend they belong to.
    fonts_.clear();
}

TrueTypeFont* FontCache::font(const std::string& path, int pixelSize, std::string& error) {
    const auto key = std::make_pair(path, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    if (!loader_) {
        error = loaderError_;
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    if (!FileUtils::shared().readFile(path, bytes) || bytes.empty()) {
        error = "file not found or unreadable";
        return nullptr;
    }
    std::unique_ptr<TrueTypeFont> opened = loader_->open(std::move(bytes), pixelSize, error);
    if (!opened) return nullptr;
    // Stored once it has opened, so a failure leaves no null entry for the lookup above to return
    // without an error.
    return (fonts_[key] = std::move(opened)).get();
}

}  // namespace engine
