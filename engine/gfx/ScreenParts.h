// ScreenParts: where a recorded frame is drawn again on the screen's picture, in pixels. Each
// renderer draws the recorded quads over these parts only (clipped to them), so the reasoning that
// keeps a partial redraw equal to a whole one lives here once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/gfx/QuadVertex.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/ScreenRecord.h"

namespace engine {

// Pixels of a target, left and bottom included, right and top not.
struct PixelBox {
    int left = 0, bottom = 0, right = 0, top = 0;

    bool empty() const { return right <= left || top <= bottom; }
    float area() const {
        return empty() ? 0 : static_cast<float>(right - left) * static_cast<float>(top - bottom);
    }
    bool overlaps(const PixelBox& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
    PixelBox united(const PixelBox& other) const {
        if (empty()) return other;
        if (other.empty()) return *this;
        return {std::min(left, other.left), std::min(bottom, other.bottom), std::max(right, other.right),
                std::max(top, other.top)};
    }
    bool operator==(const PixelBox& other) const {
        return left == other.left && bottom == other.bottom && right == other.right && top == other.top;
    }
};

// A target's pixels and the design units spread over them.
struct PixelGrid {
    int width = 0;
    int height = 0;
    Size area;

    PixelBox whole() const { return {0, 0, width, height}; }
};

// What a frame draws again: nothing (the picture shows it already), the whole picture, or a few
// parts where the recorded quads changed.
struct Redraw {
    bool whole = false;
    std::vector<PixelBox> parts;
    // Each recorded quad's pixels, in order (not worked out for a whole redraw).
    std::vector<PixelBox> quadPixels;

    // Whether quad `index` can touch `part`: one wholly outside it would draw nothing there.
    bool reaches(size_t index, const PixelBox& part) const {
        return whole || quadPixels[index].overlaps(part);
    }
};

// The recorded frame against the last one. With `onlyChanged` false the whole picture is drawn
// again. Parts are each changed quad's box, those that overlap merged, and the closest merged
// until no more than a few are left; one box uniting them where drawing them apart would take
// more draw calls than a whole frame may.
Redraw planRedraw(const ScreenRecord& record, const PixelGrid& picture, bool onlyChanged);

// The share of `grid`'s pixels that `parts` cover (parts never overlap).
float shareOf(const std::vector<PixelBox>& parts, const PixelGrid& grid);

// A frame's figures from what counted its draw calls (the GL batch, the software renderer's
// count) and the share of the screen it drew again.
template <typename DrawCounter>
FrameStats frameStatsOf(const DrawCounter& counted, float redrawnShare) {
    FrameStats stats;
    stats.drawCalls = counted.drawCalls();
    stats.quads = counted.quads();
    stats.texturesBound = counted.texturesBound();
    stats.redrawnShare = redrawnShare;
    return stats;
}

// Every pixel `area` (design units) touches on `grid`, and one more on every side.
PixelBox pixelsOf(const Rect& area, const PixelGrid& grid);

// Whether an opaque quad with these corners covers all of `area` axis-aligned, so nothing drawn
// before it shows (the caller checks that it is a plain colour of the standard program).
bool coversScreen(const QuadVertex (&corners)[4], const Size& area);

}  // namespace engine
