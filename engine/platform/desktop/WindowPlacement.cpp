/*
 * Stores and recalls a window's size and full-screen state, and computes sizes and positions that
 * suit a display. remember writes the values unchecked, so recall does the checking. The rest is
 * arithmetic on points that touches neither the store nor a window: the fitting and reshaping
 * methods return a changed copy, with fullScreen carried over.
 */
#include "engine/platform/desktop/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/io/KeyValueStore.h"

namespace engine {
namespace {

constexpr const char* kWidthKey = "desktop_window_width";
constexpr const char* kHeightKey = "desktop_window_height";
constexpr const char* kFullScreenKey = "desktop_window_fullscreen";

// Larger than any display: a stored size beyond it is damage, not a window.
constexpr int kLargestSide = 16384;

bool usable(int side) {
    return side > 0 && side <= kLargestSide;
}

}  // namespace

WindowPlacement WindowPlacement::recall(const KeyValueStore& store, const WindowPlacement& fallback) {
    WindowPlacement placement = fallback;
    const int width = store.getInteger(kWidthKey, 0);
    const int height = store.getInteger(kHeightKey, 0);
    // Width and height count as a pair: one missing (read as 0) or out of range drops both for the
    // fallback's. The full-screen flag is recalled on its own.
    if (usable(width) && usable(height)) {
        placement.width = width;
        placement.height = height;
    }
    placement.fullScreen = store.getBool(kFullScreenKey, fallback.fullScreen);
    return placement;
}

void WindowPlacement::remember(KeyValueStore& store) const {
    store.setInteger(kWidthKey, width);
    store.setInteger(kHeightKey, height);
    store.setBool(kFullScreenKey, fullScreen);
}

int WindowPlacement::widthWithinAspect(int width, int height) {
    // Rounded inwards, so the result itself is within the range.
    const long long narrowest =
        (static_cast<long long>(height) * kNarrowest[0] + kNarrowest[1] - 1) / kNarrowest[1];
    // For a height of 400 the range is 534 to 875, so a width of 500 becomes 534 and 900 becomes
    // 875.
    const long long widest = static_cast<long long>(height) * kWidest[0] / kWidest[1];
    return static_cast<int>(std::clamp<long long>(width, narrowest, widest));
}

WindowPlacement WindowPlacement::fittedInto(int maxWidth, int maxHeight) const {
    WindowPlacement fitted = *this;
    double shrink = 1;
    if (maxWidth > 0) shrink = std::min(shrink, static_cast<double>(maxWidth) / fitted.width);
    if (maxHeight > 0) shrink = std::min(shrink, static_cast<double>(maxHeight) / fitted.height);
    fitted.width = static_cast<int>(fitted.width * shrink);
    fitted.height = std::max(kMinHeight, static_cast<int>(fitted.height * shrink));
    // Raising the width to the minimum cannot break the aspect range: even at the least height,
    // 400, up to 875 is allowed.
    fitted.width = std::max(kMinWidth, widthWithinAspect(fitted.width, fitted.height));
    return fitted;
}

WindowPlacement WindowPlacement::fittedInto(int maxWidth, int maxHeight, const WindowFrame& frame) const {
    // An unknown side stays unknown; a frame larger than the area leaves the minimum to decide.
    const int width = maxWidth > 0 ? std::max(1, maxWidth - frame.left - frame.right) : 0;
    // At least 1, because 0 would mean unknown and lift the limit.
    const int height = maxHeight > 0 ? std::max(1, maxHeight - frame.top - frame.bottom) : 0;
    return fittedInto(width, height);
}

int WindowPlacement::framedOrigin(int areaOrigin, int areaSize, int size, int before, int after) {
    // With an area of 1000 from 0, a size of 700, 30 before and 10 after, spare is 260 and the
    // result 160. Negative spare counts as 0, so the overflow falls at the far end.
    const int spare = areaSize - (before + size + after);
    return areaOrigin + std::max(0, spare / 2) + before;
}

WindowPlacement WindowPlacement::reshapedTo(int newWidth, int newHeight, double aspect, int maxWidth,
                                            int maxHeight) const {
    WindowPlacement shaped = *this;
    if (aspect <= 0) {
        shaped.width = newWidth;
        shaped.height = newHeight;
        return shaped;
    }
    // Rounding makes most sizes miss the aspect by up to a point; correcting those would only
    // answer the correction.
    if (std::abs(newWidth - newHeight * aspect) <= 1 && newWidth >= kMinWidth && newHeight >= kMinHeight) {
        shaped.width = newWidth;
        shaped.height = newHeight;
        return shaped;
    }
    // Compares relative changes without dividing. From 1000 x 500 to 1100 x 600, 50000 is not
    // above 100000, so the height leads and an aspect of 2 gives 1200 x 600. A tie also goes to
    // the height.
    const bool widthLeads = std::abs(newWidth - width) * height > std::abs(newHeight - height) * width;
    double w = widthLeads ? newWidth : newHeight * aspect;
    double h = widthLeads ? newWidth / aspect : newHeight;
    // Inside the display, then at least the minimum, which wins.
    double scale = 1;
    if (maxWidth > 0) scale = std::min(scale, maxWidth / w);
    if (maxHeight > 0) scale = std::min(scale, maxHeight / h);
    // Applied last so the minimum beats the display, and one scale for both sides keeps the
    // aspect: 500 x 250 grows by 1.6 to 800 x 400.
    scale = std::max({scale, kMinWidth / w, kMinHeight / h});
    shaped.width = static_cast<int>(std::lround(w * scale));
    shaped.height = static_cast<int>(std::lround(h * scale));
    return shaped;
}

}  // namespace engine
