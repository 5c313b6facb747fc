// WindowPlacement: the window's size in points and whether it is full screen, as remembered in
// the key-value store between runs, and the shapes a window may take: no smaller than a minimum,
// inside the display, and between the narrowest and the widest aspect the game's screens are
// drawn for (the design is 1024 units high; backdrops are 2240 wide). Once open, a window keeps
// its aspect when resized: screens are laid out for the design width of their start, so a
// narrower window would cut them off.
#pragma once

namespace engine {

class KeyValueStore;

// What the window manager draws around a window's drawable area (the title bar on top), in points.
struct WindowFrame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

struct WindowPlacement {
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 400;
    // Width over height, as a fraction.
    static constexpr int kNarrowest[2] = {4, 3};
    static constexpr int kWidest[2] = {2240, 1024};

    int width = 0;
    int height = 0;
    bool fullScreen = false;

    // What the store remembers, or `fallback` where it holds nothing usable.
    static WindowPlacement recall(const KeyValueStore& store, const WindowPlacement& fallback);
    // Keeps this placement in the store (committed with the store's next flush or frame).
    void remember(KeyValueStore& store) const;

    // The width a window of `height` points takes so its aspect stays in the allowed range.
    static int widthWithinAspect(int width, int height);
    // This placement shrunk, keeping its aspect, to fit `maxWidth` x `maxHeight` (the display's
    // usable area; 0 means unknown), then kept at least the minimum size and within the aspect
    // range.
    WindowPlacement fittedInto(int maxWidth, int maxHeight) const;
    // The same, so that the window with its `frame` around it fits the usable area.
    WindowPlacement fittedInto(int maxWidth, int maxHeight, const WindowFrame& frame) const;
    // Where the drawable area of `size` points starts so the framed window (`before` and `after`
    // it along this axis) sits centred in the usable area from `areaOrigin` of `areaSize`, never
    // starting before it.
    static int framedOrigin(int areaOrigin, int areaSize, int size, int before, int after);
    double aspect() const { return height > 0 ? static_cast<double>(width) / height : 0; }
    // This placement resized to `width` x `height` and brought to `aspect` (width over height):
    // the side that changed more leads. No smaller than the minimum, and inside `maxWidth` x
    // `maxHeight` (0: unknown) where the minimum allows.
    WindowPlacement reshapedTo(int width, int height, double aspect, int maxWidth, int maxHeight) const;
};

}  // namespace engine
