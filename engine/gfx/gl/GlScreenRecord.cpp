/*
 * Keeps the quads of the last frame and the current one and finds one rectangle around all that
 * differs. begin() has to open each frame, as it turns the current list into the last one, and
 * compare() belongs after the frame's quads are in. forget() rules out comparing both now and
 * after the next begin().
 */
#include "engine/gfx/gl/GlScreenRecord.h"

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

bool GlScreenRecord::Quad::operator==(const Quad& other) const {
    // Corners are compared byte by byte: 0.0 and -0.0 count as different, which reports a change
    // too many rather than one too few.
    return texture == other.texture && textureStamp == other.textureStamp && program == other.program &&
           programStamp == other.programStamp && std::memcmp(corners, other.corners, sizeof(corners)) == 0;
}

Rect GlScreenRecord::Quad::bounds() const {
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const GlQuadBatch::Vertex& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void GlScreenRecord::begin(int width, int height, Size area) {
    // Worked out before the fields it reads are overwritten.
    const bool sameScreen = width == width_ && height == height_ && area == area_;
    width_ = width;
    height_ = height;
    area_ = area;
    last_.swap(current_);
    current_.clear();
    lastValid_ = currentValid_ && sameScreen;
    currentValid_ = true;
}

void GlScreenRecord::forget() {
    lastValid_ = false;
    currentValid_ = false;
}

GlScreenRecord::Change GlScreenRecord::compare() const {
    Change change;
    if (!lastValid_) return change;
    change.whole = false;
    change.any = false;
    const size_t shorter = std::min(last_.size(), current_.size());
    size_t head = 0;
    while (head < shorter && last_[head] == current_[head]) ++head;
    size_t tail = 0;
    // The tail stops where the head ended, so no quad is matched twice. With last A B C and
    // current A X B C, head is 1 and tail 2, which leaves only X.
    while (tail < shorter - head && last_[last_.size() - 1 - tail] == current_[current_.size() - 1 - tail])
        ++tail;
    // Both frames count, because the place a quad has left changes as much as the place it moved
    // to.
    for (const std::vector<Quad>* frame : {&last_, &current_}) {
        for (size_t i = head; i + tail < frame->size(); ++i) {
            const Rect bounds = (*frame)[i].bounds();
            change.area = change.any ? unite(change.area, bounds) : bounds;
            change.any = true;
        }
    }
    return change;
}

}  // namespace engine
