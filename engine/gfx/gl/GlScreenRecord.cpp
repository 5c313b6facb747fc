#include "engine/gfx/gl/GlScreenRecord.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

bool GlScreenRecord::Quad::operator==(const Quad& other) const {
    return texture == other.texture && textureStamp == other.textureStamp && program == other.program &&
           programStamp == other.programStamp && std::memcmp(corners, other.corners, sizeof(corners)) == 0;
}

void GlScreenRecord::begin(int width, int height, Size area) {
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
    const size_t shorter = std::min(last_.size(), current_.size());
    size_t head = 0;
    while (head < shorter && last_[head] == current_[head]) ++head;
    size_t tail = 0;
    while (tail < shorter - head && last_[last_.size() - 1 - tail] == current_[current_.size() - 1 - tail])
        ++tail;

    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const std::vector<Quad>* frame : {&last_, &current_}) {
        for (size_t i = head; i + tail < frame->size(); ++i) {
            for (const GlQuadBatch::Vertex& corner : (*frame)[i].corners) {
                minX = std::min(minX, corner.x);
                minY = std::min(minY, corner.y);
                maxX = std::max(maxX, corner.x);
                maxY = std::max(maxY, corner.y);
            }
        }
    }
    change.any = minX <= maxX;
    if (change.any) change.area = Rect(minX, minY, maxX - minX, maxY - minY);
    return change;
}

}  // namespace engine
