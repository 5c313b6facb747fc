#include "engine/gfx/soft/PolygonSpans.h"

namespace engine {
namespace {

// n / d rounded up, with n = quotient * d + remainder, -d < remainder <= 0 (d > 0).
void ceilDivide(int64_t n, int64_t d, int64_t& quotient, int64_t& remainder) {
    quotient = n / d;
    remainder = n - quotient * d;
    if (remainder > 0) {
        ++quotient;
        remainder -= d;
    }
}

// n / d rounded down, with 0 <= remainder < d (d > 0).
void floorDivide(int64_t n, int64_t d, int64_t& quotient, int64_t& remainder) {
    quotient = n / d;
    remainder = n - quotient * d;
    if (remainder < 0) {
        --quotient;
        remainder += d;
    }
}

}  // namespace

PixelClip PolygonSpans::bounds(const PixelClip& clip) const {
    // The first and last pixel whose centre is at or past `low` and at or before `high`.
    const int64_t one = 1 << kSubpixelBits, half = one / 2;
    const auto first = [&](int64_t low) { return (low - half + one - 1) >> kSubpixelBits; };
    const auto end = [&](int64_t high) { return ((high - half) >> kSubpixelBits) + 1; };
    return {static_cast<int>(std::max<int64_t>(clip.left, first(lowest_.x))),
            static_cast<int>(std::max<int64_t>(clip.bottom, first(lowest_.y))),
            static_cast<int>(std::min<int64_t>(clip.right, end(highest_.x))),
            static_cast<int>(std::min<int64_t>(clip.top, end(highest_.y)))};
}

void PolygonSpans::Stepper::start(const Edge& edge, int row) {
    divisor = edge.divisor;
    ceilDivide(edge.n0 + edge.perRow * row, divisor, quotient, remainder);
    floorDivide(edge.perRow, divisor, stepQuotient, stepRemainder);
}

bool PolygonSpans::setup(const SubpixelPoint* corners, int count) {
    edgeCount_ = 0;
    if (count < 3 || count > kMostCorners) return false;
    int64_t twiceArea = 0;
    lowest_ = highest_ = corners[0];
    for (int i = 0; i < count; ++i) {
        const SubpixelPoint& p = corners[i];
        const SubpixelPoint& q = corners[(i + 1) % count];
        twiceArea += p.x * q.y - q.x * p.y;
        lowest_ = {std::min(lowest_.x, p.x), std::min(lowest_.y, p.y)};
        highest_ = {std::max(highest_.x, p.x), std::max(highest_.y, p.y)};
    }
    if (twiceArea == 0) return false;
    const int64_t winding = twiceArea > 0 ? 1 : -1;
    const int64_t one = 1 << kSubpixelBits, half = one / 2;
    for (int i = 0; i < count; ++i) {
        const SubpixelPoint& p = corners[i];
        const SubpixelPoint& q = corners[(i + 1) % count];
        // Inside where a * x + b * y + c > 0; a centre on the edge counts for a left edge (a > 0)
        // or a bottom one (a == 0, b > 0) only.
        const int64_t a = winding * (p.y - q.y);
        const int64_t b = winding * (q.x - p.x);
        if (a == 0 && b == 0) continue;  // two corners in one place
        const int64_t c = -(a * p.x + b * p.y);
        const int64_t threshold = (a > 0 || (a == 0 && b > 0)) ? 0 : 1;
        // Pixel (i, row) is in when a * one * i + k(row) >= threshold, k at the pixel centres.
        Edge& edge = edges_[edgeCount_++];
        edge.n0 = threshold - (a * half + b * half + c);
        edge.perRow = -b * one;
        if (a > 0) {
            edge.side = Edge::Left;
            edge.divisor = a * one;
        } else if (a < 0) {
            edge.side = Edge::Right;
            edge.divisor = -a * one;
        } else {
            edge.side = Edge::Flat;
            edge.divisor = 1;
        }
    }
    return true;
}

}  // namespace engine
