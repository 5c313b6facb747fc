// SoftwareTextures: the software renderer's copies of Texture2D pixels, premultiplied PixelImages
// made when a texture is new or its pixels changed and freed when the texture goes, as GlTextures
// keeps GPU copies. A file's image is taken from its texture (takePixels), so only this copy
// lives. It keeps the resamples of its copies too, dropped with them. One instance lives with
// each renderer.
#pragma once

#include <unordered_map>

#include "engine/gfx/BackendCopies.h"
#include "engine/gfx/soft/PixelImage.h"
#include "engine/gfx/soft/ResampleCache.h"

namespace engine {

class Texture2D;

class SoftwareTextures final : public BackendCopies {
public:
    // The name of the copy holding the texture's current pixels; 0 for a texture with no pixels.
    unsigned nameFor(Texture2D& texture);
    // The copy under `name`; nullptr for white() and for names this store does not hold.
    const PixelImage* imageOf(unsigned name) const;
    // The copy a render texture draws into (rows from the bottom, as sampled); nullptr for a
    // texture with no pixels.
    PixelImage* targetFor(Texture2D& texture);
    // Different after every copy made (names are never reused); 0 for names it does not hold.
    unsigned long stampOf(unsigned name) const;
    // One opaque white texel: what solid colours draw with (the rasterizer's own, no image).
    static constexpr unsigned white() { return 1; }
    // A name of no texture, for a picture the renderer keeps itself.
    unsigned reserveName() { return nextName_++; }

    // Sampled texels of pictures drawn again unchanged.
    ResampleCache& resamples() { return resamples_; }
    // Forgets what was kept of an image's texels: the renderer is drawing into it.
    void drawnInto(const PixelImage& image);

    // Frees the texture's copy.
    void textureGone(const Texture2D& texture) override;

private:
    struct Entry {
        unsigned name = 0;
        unsigned version = 0;  // of the texture's pixels the copy holds
        PixelImage image;
        unsigned long stamp = 0;
    };

    std::unordered_map<unsigned, Entry> entries_;
    // Each texture's entry (entries do not move while they live).
    std::unordered_map<const Texture2D*, Entry*> copies_;
    unsigned nextName_ = white() + 1;
    unsigned long made_ = 0;  // copies made, for the stamps
    ResampleCache resamples_;
};

}  // namespace engine
