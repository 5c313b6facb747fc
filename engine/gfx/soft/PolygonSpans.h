// PolygonSpans: the pixels a convex polygon covers, row by row, the way a GL driver decides them:
// corners snapped to 1/256 pixel, a pixel covered when its centre is inside, and a centre exactly
// on an edge going to one side only (left and bottom edges own theirs), so polygons sharing an
// edge never both cover nor both miss a pixel. Each edge steps from row to row in exact integers.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/gfx/soft/PixelImage.h"

namespace engine {

// A point in 1/256 pixels.
struct SubpixelPoint {
    int64_t x, y;
};

class PolygonSpans {
public:
    static constexpr int kSubpixelBits = 8;
    static constexpr int kMostCorners = 4;

    // The convex polygon with these corners in order (either winding); false when it has no area.
    bool setup(const SubpixelPoint* corners, int count);

    // The pixels inside `clip` whose centres are within the corners' bounding box.
    PixelClip bounds(const PixelClip& clip) const;
    // Calls span(row, first, end) for every row inside `clip` with pixels first..end-1 covered.
    template <class Span>
    void forEachSpan(const PixelClip& clip, Span&& span) const;

private:
    // Where one edge bounds a row: ceil(n / divisor) for the row's n, carried from row to row as
    // quotient and remainder so no row divides.
    struct Edge {
        enum Side { Left, Right, Flat } side;
        int64_t n0;       // n at row 0
        int64_t perRow;   // n's change from one row to the next
        int64_t divisor;  // > 0
    };
    struct Stepper {
        int64_t quotient, remainder, stepQuotient, stepRemainder, divisor;
        void start(const Edge& edge, int row);
        void next() {
            quotient += stepQuotient;
            remainder += stepRemainder;
            if (remainder > 0) {
                ++quotient;
                remainder -= divisor;
            }
        }
    };

    Edge edges_[kMostCorners];
    int edgeCount_ = 0;
    SubpixelPoint lowest_{}, highest_{};  // the corners' bounding box
};

template <class Span>
void PolygonSpans::forEachSpan(const PixelClip& clip, Span&& span) const {
    const PixelClip box = bounds(clip);
    const int first = box.bottom, end = box.top;
    if (box.empty()) return;
    Stepper steppers[kMostCorners];
    for (int e = 0; e < edgeCount_; ++e) steppers[e].start(edges_[e], first);
    for (int row = first; row < end; ++row) {
        int64_t left = clip.left, right = clip.right;
        for (int e = 0; e < edgeCount_; ++e) {
            const int64_t q = steppers[e].quotient;
            switch (edges_[e].side) {
                case Edge::Left:
                    left = std::max(left, q);
                    break;
                case Edge::Right:
                    right = std::min(right, 1 - q);
                    break;
                case Edge::Flat:
                    if (q > 0) right = left;
                    break;
            }
            steppers[e].next();
        }
        if (left < right) span(row, static_cast<int>(left), static_cast<int>(right));
    }
}

}  // namespace engine
