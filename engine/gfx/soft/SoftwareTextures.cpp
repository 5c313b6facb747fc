#include "engine/gfx/soft/SoftwareTextures.h"

#include <vector>

#include "engine/gfx/Premultiply.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

void SoftwareTextures::textureGone(const Texture2D& texture) {
    auto named = names_.find(&texture);
    if (named == names_.end()) return;
    entries_.erase(named->second);
    names_.erase(named);
}

unsigned SoftwareTextures::nameFor(Texture2D& texture) {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    if (width == 0 || height == 0) return 0;
    auto named = names_.find(&texture);
    if (named != names_.end() && entries_[named->second].version == texture.getVersion())
        return named->second;
    if (texture.getPixels().empty() && !texture.reloadPixels()) return 0;
    const unsigned name = named != names_.end() ? named->second : (names_[&texture] = reserveName());
    Entry& entry = entries_[name];
    entry.stamp = ++copies_;
    // Both run from the image's first row: as uploaded, v = 0 samples it.
    entry.image.width = width;
    entry.image.height = height;
    entry.image.pixels = premultipliedTexelsOf(texture);
    entry.version = texture.getVersion();
    return name;
}

const PixelImage* SoftwareTextures::imageOf(unsigned name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second.image;
}

PixelImage* SoftwareTextures::targetFor(Texture2D& texture) {
    const unsigned name = nameFor(texture);
    return name == 0 ? nullptr : &entries_[name].image;
}

unsigned long SoftwareTextures::stampOf(unsigned name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : it->second.stamp;
}

}  // namespace engine
