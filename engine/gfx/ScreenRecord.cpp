#include "engine/gfx/ScreenRecord.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

Rect unite(const Rect& a, const Rect& b) {
    const float minX = std::min(a.minX(), b.minX());
    const float minY = std::min(a.minY(), b.minY());
    return Rect(minX, minY, std::max(a.maxX(), b.maxX()) - minX, std::max(a.maxY(), b.maxY()) - minY);
}

}  // namespace

bool ScreenRecord::Quad::operator==(const Quad& other) const {
    return texture == other.texture && textureStamp == other.textureStamp && program == other.program &&
           programStamp == other.programStamp && std::memcmp(corners, other.corners, sizeof(corners)) == 0;
}

Rect ScreenRecord::Quad::bounds() const {
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const QuadVertex& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void ScreenRecord::begin(int width, int height, Size area) {
    const bool sameScreen = width == width_ && height == height_ && area == area_;
    width_ = width;
    height_ = height;
    area_ = area;
    last_.swap(current_);
    current_.clear();
    lastValid_ = currentValid_ && sameScreen;
    currentValid_ = true;
}

void ScreenRecord::forget() {
    lastValid_ = false;
    currentValid_ = false;
}

ScreenRecord::Change ScreenRecord::compare() const {
    Change change;
    if (!lastValid_) return change;
    change.whole = false;
    change.any = false;
    const size_t shorter = std::min(last_.size(), current_.size());
    size_t head = 0;
    while (head < shorter && last_[head] == current_[head]) ++head;
    size_t tail = 0;
    while (tail < shorter - head && last_[last_.size() - 1 - tail] == current_[current_.size() - 1 - tail])
        ++tail;
    // With as many quads between the runs in both frames, a quad that is the same in both at the
    // same place of the order draws the same over the same pixels beneath: only the pairs that
    // differ count. Otherwise every quad between the runs may have moved in the order.
    const bool paired = last_.size() == current_.size();
    auto include = [&change](const Quad& quad) {
        const Rect bounds = quad.bounds();
        change.area = change.any ? unite(change.area, bounds) : bounds;
        change.any = true;
        change.parts.push_back(bounds);
    };
    for (size_t i = head; i + tail < current_.size() || i + tail < last_.size(); ++i) {
        const bool inLast = i + tail < last_.size();
        const bool inCurrent = i + tail < current_.size();
        if (paired && last_[i] == current_[i]) continue;
        if (inLast) include(last_[i]);
        if (inCurrent) include(current_[i]);
    }
    return change;
}

}  // namespace engine
