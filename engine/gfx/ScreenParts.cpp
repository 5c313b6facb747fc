/*
 * Decides which pixel boxes of the screen a frame must draw again. planRedraw compares the record,
 * turns the changed areas into boxes on the pixel grid and lets partsOf merge them into a few
 * separate ones. The recorded quads are converted to boxes as well, to estimate the draw calls
 * those parts would need. The remaining functions tell whether a quad hides the whole screen and
 * what share of it the parts take up.
 */
#include "engine/gfx/ScreenParts.h"

#include <cmath>

namespace engine {
namespace {

// A frame draws again at most this many separate parts of the screen...
constexpr size_t kMostParts = 3;
// ...and never takes more draw calls for them than this (every screen's whole frame fits in it).
constexpr unsigned kMostDrawCalls = 15;

// A whole pixel coordinate held within 0..limit (nodes may sit far off screen).
int pixelWithin(float value, int limit) {
    // Written as a negation so that NaN also gives 0. Both limits are tested before the cast,
    // because converting a float outside int's range is undefined.
    if (!(value > 0)) return 0;
    if (value >= static_cast<float>(limit)) return limit;
    return static_cast<int>(value);
}

// Draw calls the recorded quads take when drawn over each of `parts` in turn.
unsigned drawCallsOver(const std::vector<PixelBox>& parts, const std::vector<ScreenRecord::Quad>& quads,
                       const std::vector<PixelBox>& quadPixels) {
    unsigned calls = 0;
    for (const PixelBox& part : parts) {
        // Starts afresh for each part, so a quad that touches two parts is counted in both.
        const ScreenRecord::Quad* last = nullptr;
        for (size_t i = 0; i < quads.size(); ++i) {
            if (!quadPixels[i].overlaps(part)) continue;
            // Neighbouring quads with the same texture and program share a call. Quads outside the
            // part were skipped above and do not interrupt such a series.
            if (!last || last->texture != quads[i].texture || last->program != quads[i].program) ++calls;
            last = &quads[i];
        }
    }
    return calls;
}

std::vector<PixelBox> partsOf(const ScreenRecord::Change& change, const PixelGrid& picture,
                              const std::vector<ScreenRecord::Quad>& quads,
                              const std::vector<PixelBox>& quadPixels) {
    std::vector<PixelBox> parts;
    for (const Rect& bounds : change.parts) {
        PixelBox box = pixelsOf(bounds, picture);
        if (box.empty()) continue;
        // Adds `box`, merged with every part it overlaps; past the limit the two parts whose union
        // adds the fewest pixels become one, which is added the same way.
        for (;;) {
            for (auto it = parts.begin(); it != parts.end();) {
                if (it->overlaps(box)) {
                    box = box.united(*it);
                    parts.erase(it);
                    // The box has grown and may now overlap parts already passed, so the search
                    // starts over. This keeps the parts in the list free of overlaps.
                    it = parts.begin();
                } else {
                    ++it;
                }
            }
            parts.push_back(box);
            if (parts.size() <= kMostParts) break;
            size_t first = 0, second = 1;
            // Parts do not overlap, so a union never covers less than its two parts and a negative
            // value can mean that no pair was tried yet.
            float leastAdded = -1;
            for (size_t i = 0; i < parts.size(); ++i) {
                for (size_t j = i + 1; j < parts.size(); ++j) {
                    // Two 10 by 10 boxes in a row with a gap of 10 have a union of 300 pixels,
                    // which adds 100.
                    const float added = parts[i].united(parts[j]).area() - parts[i].area() - parts[j].area();
                    if (leastAdded < 0 || added < leastAdded) {
                        leastAdded = added;
                        first = i;
                        second = j;
                    }
                }
            }
            box = parts[first].united(parts[second]);
            // second is the larger index, so erasing it first leaves first pointing at the right
            // part.
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(second));
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(first));
        }
    }
    // One box around everything draws more pixels but visits each quad at most once. A single part
    // has nothing left to merge.
    if (parts.size() > 1 && drawCallsOver(parts, quads, quadPixels) > kMostDrawCalls) {
        PixelBox all;
        for (const PixelBox& part : parts) all = all.united(part);
        return {all};
    }
    return parts;
}

}  // namespace

Redraw planRedraw(const ScreenRecord& record, const PixelGrid& picture, bool onlyChanged) {
    ScreenRecord::Change change;
    if (onlyChanged) change = record.compare();
    Redraw redraw;
    // With nothing to draw, the plan goes back as it was constructed.
    if (!change.whole && !change.any) return redraw;
    if (change.whole) {
        redraw.whole = true;
        redraw.parts = {picture.whole()};
        return redraw;
    }
    // One box per recorded quad, in the same order, because drawCallsOver pairs the two lists by
    // index. A whole redraw returns earlier and leaves this list unfilled.
    redraw.quadPixels.reserve(record.quads().size());
    for (const ScreenRecord::Quad& quad : record.quads())
        redraw.quadPixels.push_back(pixelsOf(quad.bounds(), picture));
    redraw.parts = partsOf(change, picture, record.quads(), redraw.quadPixels);
    return redraw;
}

PixelBox pixelsOf(const Rect& area, const PixelGrid& grid) {
    const float perUnitX = static_cast<float>(grid.width) / grid.area.width;
    const float perUnitY = static_cast<float>(grid.height) / grid.area.height;
    PixelBox box;
    // Rounds outwards and adds a pixel on each side. At 2 pixels per unit, 10.2 to 20.3 becomes 19
    // to 42, provided the grid is wide enough.
    box.left = pixelWithin(std::floor(area.minX() * perUnitX) - 1, grid.width);
    box.bottom = pixelWithin(std::floor(area.minY() * perUnitY) - 1, grid.height);
    box.right = pixelWithin(std::ceil(area.maxX() * perUnitX) + 1, grid.width);
    box.top = pixelWithin(std::ceil(area.maxY() * perUnitY) + 1, grid.height);
    // An area with reversed edges becomes an empty box instead of one with negative width.
    box.right = std::max(box.left, box.right);
    box.top = std::max(box.bottom, box.top);
    return box;
}

bool coversScreen(const QuadVertex (&corners)[4], const Size& area) {
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const QuadVertex& corner : corners) {
        // One translucent corner is enough to let the background through. Only the corners' alpha
        // is tested, not the texture's.
        if (corner.a != 255) return false;
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // Axis-aligned: the corners pair up on two x and two y values.
    const bool upright = (corners[0].x == corners[2].x && corners[1].x == corners[3].x &&
                          corners[0].y == corners[1].y && corners[2].y == corners[3].y) ||
                         (corners[0].x == corners[1].x && corners[2].x == corners[3].x &&
                          corners[0].y == corners[2].y && corners[1].y == corners[3].y);
    return upright && minX <= 0 && minY <= 0 && maxX >= area.width && maxY >= area.height;
}

float shareOf(const std::vector<PixelBox>& parts, const PixelGrid& grid) {
    if (grid.width <= 0 || grid.height <= 0) return 0;
    float area = 0;
    // A plain sum is right only for parts that do not overlap, as partsOf returns them. Boxes of
    // 100 by 100 and 200 by 200 on a 1000 by 500 grid give 0.1.
    for (const PixelBox& part : parts) area += part.area();
    return area / (static_cast<float>(grid.width) * static_cast<float>(grid.height));
}

}  // namespace engine
