// ResampleCache: the sampled (not yet coloured) texels of upright quads drawn again the same way,
// so a still picture under something that moves, or one only fading, is resampled once rather
// than every frame. An entry is named by what its texels depend on and nothing else: the source
// image and, for every pixel column and row, the texel pair it samples and the weight between
// them; so a hit gives the very texels sampling would. Entries get texels only when seen a second
// time (a moving sprite never does), rows filled as they are first painted; the least recently
// used go past a budget of bytes, and every entry of an image goes when it is drawn into or freed.
// A quad drawn again exactly where it was (the same planes and box) finds its entry by that
// placement alone, without working out its sampling again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/gfx/soft/PixelImage.h"

namespace engine {

class ResampleCache {
public:
    // An upright quad's texel coordinate planes (at origin, per x, per y) and its box of pixels:
    // its sampling follows from these and the source's size.
    struct Placement {
        const PixelImage* source = nullptr;
        double s[3] = {}, t[3] = {};
        int box[4] = {};  // first column, end column, first row, end row
        bool operator==(const Placement& other) const;
        uint64_t hash() const;
    };

    // Texels of one upright quad's box of pixels; rows are filled by the painter when first used.
    struct Resample {
        const PixelImage* source = nullptr;
        uint64_t key = 0;
        std::vector<uint64_t> columns, rows;  // the sampling of each pixel column and row
        PixelImage texels;                    // empty until seen a second time
        std::vector<bool> filled;             // by row
        Placement placed;                     // the last placement it was found for
        size_t bytes() const;
    };

    // Smaller boxes than `smallestArea` pixels are not kept: sampling them again costs less than
    // naming them.
    explicit ResampleCache(size_t budgetBytes = size_t{32} << 20, long smallestArea = 64 * 64)
        : budget_(budgetBytes), smallestArea_(smallestArea) {}

    bool worthKeeping(int width, int height) const {
        return static_cast<long>(width) * height >= smallestArea_;
    }

    // The kept resample sampled this way (its texels sized, rows perhaps unfilled), or nullptr the
    // first time it is asked for.
    Resample* find(const PixelImage& source, const std::vector<uint64_t>& columns,
                   const std::vector<uint64_t>& rows);
    // The resample with texels last found for exactly this placement, or nullptr.
    Resample* findPlaced(const Placement& placement);
    // Names a resample `find` gave by where it was drawn, too.
    void place(Resample& resample, const Placement& placement);
    // Drops every resample of `source` (its texels changed or it is gone).
    void forget(const PixelImage& source);
    size_t bytes() const { return bytes_; }

private:
    using Entries = std::list<Resample>;
    void erase(Entries::iterator entry);
    void unplace(Entries::iterator entry);

    size_t budget_;
    long smallestArea_;
    size_t bytes_ = 0;
    Entries entries_;  // most recently used first
    std::unordered_map<uint64_t, Entries::iterator> byKey_;
    std::unordered_map<uint64_t, Entries::iterator> byPlacement_;
    std::unordered_map<const PixelImage*, int> countOf_;
};

}  // namespace engine
