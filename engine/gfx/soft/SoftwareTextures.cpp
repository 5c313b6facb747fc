/*
 * Keeps one premultiplied copy of each texture it is asked for, under a number of its own. nameFor
 * makes the copy, or remakes it when the texture's version has moved on; the other lookups go by
 * that number. The releaser given to Texture2D is a static function, so live tells it which store
 * to erase from.
 */
#include "engine/gfx/soft/SoftwareTextures.h"

#include <vector>

#include "engine/gfx/Premultiply.h"
#include "engine/gfx/Texture2D.h"

namespace engine {
namespace {

SoftwareTextures* live = nullptr;

}  // namespace

SoftwareTextures::SoftwareTextures() {
    live = this;
    Texture2D::setGpuReleaser(&SoftwareTextures::release);
}

SoftwareTextures::~SoftwareTextures() {
    Texture2D::setGpuReleaser(nullptr);
    live = nullptr;
    for (auto& [name, entry] : entries_) entry.owner->gpuCopy() = Texture2D::GpuCopy();
}

void SoftwareTextures::release(unsigned name) {
    if (live) live->entries_.erase(name);
}

unsigned SoftwareTextures::nameFor(Texture2D& texture) {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    if (width == 0 || height == 0) return 0;
    Texture2D::GpuCopy& copy = texture.gpuCopy();
    auto it = entries_.find(copy.name);
    const bool known = it != entries_.end() && it->second.owner == &texture;
    if (known && copy.version == texture.getVersion()) return copy.name;
    // Empty pixels are loaded again before a copy is made; if that fails the answer is 0 and
    // drawQuads skips the quads.
    if (texture.getPixels().empty() && !texture.reloadPixels()) return 0;
    if (!known) copy.name = reserveName();
    Entry& entry = entries_[copy.name];
    entry.owner = &texture;
    entry.stamp = ++copies_;
    // Both run from the image's first row: as uploaded, v = 0 samples it.
    entry.image.width = width;
    entry.image.height = height;
    entry.image.pixels = premultipliedTexelsOf(texture);
    copy.version = texture.getVersion();
    return copy.name;
}

const PixelImage* SoftwareTextures::imageOf(unsigned name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second.image;
}

// The pointer stays good while other textures are added, as an unordered_map does not move its
// elements; releasing this texture ends it.
PixelImage* SoftwareTextures::targetFor(Texture2D& texture) {
    const unsigned name = nameFor(texture);
    return name == 0 ? nullptr : &entries_[name].image;
}

unsigned long SoftwareTextures::stampOf(unsigned name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : it->second.stamp;
}

}  // namespace engine
