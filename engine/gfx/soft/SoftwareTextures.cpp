/*
 * Keeps one premultiplied copy per texture, found by texture when drawing asks for a name and by
 * name afterwards; a changed version refills the same entry, so its name holds while its stamp
 * moves on.
 */
#include "engine/gfx/soft/SoftwareTextures.h"

#include <vector>

#include "engine/gfx/Premultiply.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

void SoftwareTextures::textureGone(const Texture2D& texture) {
    auto copy = copies_.find(&texture);
    if (copy == copies_.end()) return;
    // Taken first, since erasing from copies_ invalidates the iterator that leads to it.
    const unsigned name = copy->second->name;
    drawnInto(copy->second->image);
    copies_.erase(copy);
    entries_.erase(name);
}

unsigned SoftwareTextures::nameFor(Texture2D& texture) {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    if (width == 0 || height == 0) return 0;
    auto copy = copies_.find(&texture);
    Entry* known = copy == copies_.end() ? nullptr : copy->second;
    if (known && known->version == texture.getVersion()) return known->name;
    // Reached only when the copy is missing or outdated, so a texture with emptied pixels is not
    // reloaded while its copy is current.
    if (texture.getPixels().empty() && !texture.reloadPixels()) return 0;
    if (!known) {
        const unsigned name = reserveName();
        known = &entries_[name];
        known->name = name;
        copies_[&texture] = known;
    }
    Entry& entry = *known;
    // The image is refilled in place at the same address, so resamples kept for it would otherwise
    // still match.
    drawnInto(entry.image);
    // Counting up first makes the first stamp 1, leaving 0 for unknown names.
    entry.stamp = ++made_;
    // Both run from the image's first row: as uploaded, v = 0 samples it.
    entry.image.width = width;
    entry.image.height = height;
    entry.image.pixels = premultipliedTexelsOf(texture);
    entry.version = texture.getVersion();
    return entry.name;
}

void SoftwareTextures::drawnInto(const PixelImage& image) {
    resamples_.forget(image);
}

const PixelImage* SoftwareTextures::imageOf(unsigned name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second.image;
}

PixelImage* SoftwareTextures::targetFor(Texture2D& texture) {
    const unsigned name = nameFor(texture);
    // A nonzero name already has its entry, so the lookup inserts nothing.
    return name == 0 ? nullptr : &entries_[name].image;
}

unsigned long SoftwareTextures::stampOf(unsigned name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : it->second.stamp;
}

}  // namespace engine
