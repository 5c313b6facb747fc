/*
 * Keeps upright quads' samplings in one list ordered by last use, with two hash maps pointing into
 * it. find records only columns and rows at the first request, gives the texels room at the
 * second, and drops the oldest entries past the budget. place adds a shorter way in, which
 * findPlaced takes on a later draw. Splicing a list node keeps its iterator valid, so the maps
 * need no change when an entry is merely used.
 */
#include "engine/gfx/soft/ResampleCache.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace engine {
namespace {

// FNV-1a over whole words, started from the source picture's address.
struct WordHash {
    uint64_t h;
    explicit WordHash(const void* source)
        : h(14695981039346656037ull ^ reinterpret_cast<uintptr_t>(source)) {}
    void mix(uint64_t value) { h = (h ^ value) * 1099511628211ull; }
};

uint64_t keyOf(const PixelImage& source, const std::vector<uint64_t>& columns,
               const std::vector<uint64_t>& rows) {
    WordHash hash(&source);
    // Mixing in both lengths makes the split count: columns {1, 2} with rows {3} feed 2, 1, 2, 1,
    // 3, while {1} with {2, 3} feed 1, 1, 2, 2, 3.
    hash.mix(columns.size());
    for (uint64_t c : columns) hash.mix(c);
    hash.mix(rows.size());
    for (uint64_t r : rows) hash.mix(r);
    return hash.h;
}

}  // namespace

bool ResampleCache::Placement::operator==(const Placement& other) const {
    return source == other.source && std::equal(std::begin(s), std::end(s), other.s) &&
           std::equal(std::begin(t), std::end(t), other.t) &&
           std::equal(std::begin(box), std::end(box), other.box);
}

uint64_t ResampleCache::Placement::hash() const {
    WordHash hash(source);
    for (const double* planes : {s, t}) {
        for (int i = 0; i < 3; ++i) {
            uint64_t bits;
            std::memcpy(&bits, &planes[i], sizeof bits);
            hash.mix(bits);
        }
    }
    for (int side : box) hash.mix(static_cast<uint32_t>(side));
    return hash.h;
}

ResampleCache::Resample* ResampleCache::findPlaced(const Placement& placement) {
    const auto known = byPlacement_.find(placement.hash());
    if (known == byPlacement_.end() || !(known->second->placed == placement)) return nullptr;
    entries_.splice(entries_.begin(), entries_, known->second);
    return &entries_.front();
}

void ResampleCache::place(Resample& resample, const Placement& placement) {
    const Entries::iterator entry = byKey_.at(resample.key);
    // The old name is looked up by the old placement's hash, so it has to go before placed is
    // overwritten.
    unplace(entry);
    resample.placed = placement;
    byPlacement_[placement.hash()] = entry;
}

size_t ResampleCache::Resample::bytes() const {
    // For 100 columns and 50 rows with texels: 150 * 8 + 100 * 50 * 4 + 50 / 8 = 21206.
    return (columns.size() + rows.size()) * sizeof(uint64_t) + texels.pixels.size() + filled.size() / 8;
}

ResampleCache::Resample* ResampleCache::find(const PixelImage& source, const std::vector<uint64_t>& columns,
                                             const std::vector<uint64_t>& rows) {
    const uint64_t key = keyOf(source, columns, rows);
    auto known = byKey_.find(key);
    if (known != byKey_.end()) {
        const Entries::iterator entry = known->second;
        if (entry->source == &source && entry->columns == columns && entry->rows == rows) {
            entries_.splice(entries_.begin(), entries_, entry);
            if (entry->texels.pixels.empty()) {
                // Sizing the texels changes what bytes() returns, so the old figure comes off
                // first and the new one goes on after.
                bytes_ -= entry->bytes();
                entry->texels.resize(static_cast<int>(columns.size()), static_cast<int>(rows.size()));
                entry->filled.assign(rows.size(), false);
                bytes_ += entry->bytes();
            }
        } else {
            erase(entry);  // another sampling with the same key: the newer one is kept
            known = byKey_.end();
        }
    }
    Resample* found = nullptr;
    if (known == byKey_.end()) {
        entries_.push_front(Resample{&source, key, columns, rows, {}, {}, {}});
        byKey_[key] = entries_.begin();
        ++countOf_[&source];
        bytes_ += entries_.front().bytes();
    } else {
        found = &entries_.front();
    }
    while (bytes_ > budget_ && entries_.size() > 1) erase(std::prev(entries_.end()));
    // The entry just used is at the front and the loop spares the last one left, so found stays
    // valid even when that entry alone exceeds the budget.
    return found;
}

void ResampleCache::forget(const PixelImage& source) {
    auto count = countOf_.find(&source);
    if (count == countOf_.end()) return;
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        const auto next = std::next(entry);
        if (entry->source == &source) erase(entry);
        entry = next;
    }
}

void ResampleCache::unplace(Entries::iterator entry) {
    if (!entry->placed.source) return;
    const auto placed = byPlacement_.find(entry->placed.hash());
    // Another entry whose placement has the same hash may have taken the slot since, and its name
    // must stay.
    if (placed != byPlacement_.end() && placed->second == entry) byPlacement_.erase(placed);
}

void ResampleCache::erase(Entries::iterator entry) {
    // The entry's size, placement, key and source are all read here before its node is destroyed
    // at the end.
    bytes_ -= entry->bytes();
    unplace(entry);
    byKey_.erase(entry->key);
    auto count = countOf_.find(entry->source);
    if (--count->second == 0) countOf_.erase(count);
    entries_.erase(entry);
}

}  // namespace engine
