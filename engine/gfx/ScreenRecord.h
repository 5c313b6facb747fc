// ScreenRecord: the quads one frame draws on the screen, in order, kept until the next frame so
// that frame can tell which part of the screen it changes. Two frames agree on a run of quads at
// the start and one at the end; only the quads between them (of either frame) can make a pixel
// differ, and when both frames have as many of them, only those that differ pair by pair. The
// next frame needs drawing only over their bounds, and drawing all its quads clipped to them
// there gives the same pixels as drawing the whole screen. Both renderers keep one.
#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/gfx/QuadVertex.h"

namespace engine {

class ShaderProgram;

class ScreenRecord {
public:
    // Everything that decides a quad's pixels. The stamps change whenever the texture's copy of
    // the pixels or the program's uniform values do.
    struct Quad {
        unsigned texture = 0;  // the renderer's name for it
        unsigned long textureStamp = 0;
        ShaderProgram* program = nullptr;
        unsigned long programStamp = 0;
        QuadVertex corners[4] = {};

        bool operator==(const Quad& other) const;
        // The corners' bounds, design units.
        Rect bounds() const;
    };

    // What a frame changed on the screen against the frame before.
    struct Change {
        bool whole = true;  // there is no frame before to compare with
        bool any = true;
        Rect area;                // design units; set when some but not the whole screen changed
        std::vector<Rect> parts;  // the bounds of every quad that differs; `area` unites them
    };

    // Starts recording a frame of `width` x `height` pixels showing `area` design units; the last
    // frame is kept for comparison unless the screen's geometry changed.
    void begin(int width, int height, Size area);
    void add(const Quad& quad) { current_.push_back(quad); }
    // Forgets this frame's quads so far (a later one hides them all).
    void dropQuads() { current_.clear(); }
    const std::vector<Quad>& quads() const { return current_; }
    Change compare() const;
    // The next frame will have nothing to compare with (the screen was drawn some other way).
    void forget();

private:
    std::vector<Quad> last_;
    std::vector<Quad> current_;
    bool lastValid_ = false;
    bool currentValid_ = false;
    int width_ = 0;
    int height_ = 0;
    Size area_;
};

}  // namespace engine
