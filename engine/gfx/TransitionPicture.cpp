#include "engine/gfx/TransitionPicture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Source = TransitionPiece::Source;

// The tiles the tile fades cut the outgoing scene into, and the share of the duration one row
// takes to fade; rows start one after another so the fade sweeps across the screen.
constexpr int kTileColumns = 16;
constexpr int kTileRows = 12;
constexpr float kRowFade = 0.3f;
// A flip is drawn in this many bands so its perspective stays straight, seen from this many
// screen widths away.
constexpr int kFlipBands = 24;
constexpr float kFlipEyeDistance = 2.0f;

constexpr float kPi = 3.14159265358979f;

// The part (u0, v0)-(u1, v1) of a source, shown over `area`.
TransitionPiece piece(Source source, const Rect& area, float u0, float v0, float u1, float v1,
                      float opacity) {
    TransitionPiece p;
    p.source = source;
    p.corners[0] = {area.minX(), area.minY()};
    p.corners[1] = {area.maxX(), area.minY()};
    p.corners[2] = {area.minX(), area.maxY()};
    p.corners[3] = {area.maxX(), area.maxY()};
    p.texCoords[0] = {u0, v0};
    p.texCoords[1] = {u1, v0};
    p.texCoords[2] = {u0, v1};
    p.texCoords[3] = {u1, v1};
    p.opacity = opacity;
    return p;
}

TransitionPiece whole(Source source, Size size, float opacity = 1) {
    return piece(source, Rect(0, 0, size.width, size.height), 0, 0, 1, 1, opacity);
}

void fadeThroughBlack(float progress, Size size, std::vector<TransitionPiece>& out) {
    if (progress < 0.5f) {
        out.push_back(whole(Source::Outgoing, size));
        out.push_back(whole(Source::Black, size, progress * 2));
    } else {
        out.push_back(whole(Source::Incoming, size));
        out.push_back(whole(Source::Black, size, 2 - progress * 2));
    }
}

// The incoming scene lies beneath; the outgoing one's tiles shrink and fade row by row.
void tiles(bool upward, float progress, Size size, std::vector<TransitionPiece>& out) {
    out.push_back(whole(Source::Incoming, size));
    const float tileWidth = size.width / kTileColumns;
    const float tileHeight = size.height / kTileRows;
    for (int row = 0; row < kTileRows; ++row) {
        const int order = upward ? row : kTileRows - 1 - row;
        const float start = (1 - kRowFade) * static_cast<float>(order) / (kTileRows - 1);
        const float gone = std::clamp((progress - start) / kRowFade, 0.0f, 1.0f);
        if (gone >= 1) continue;
        const float left = 1 - gone;
        for (int column = 0; column < kTileColumns; ++column) {
            const float cx = (column + 0.5f) * tileWidth;
            const float cy = (row + 0.5f) * tileHeight;
            // The tile's own part of the picture, shrunk about the tile's centre.
            const Rect area(cx - tileWidth * left / 2, cy - tileHeight * left / 2, tileWidth * left,
                            tileHeight * left);
            out.push_back(piece(Source::Outgoing, area, static_cast<float>(column) / kTileColumns,
                                static_cast<float>(row) / kTileRows,
                                static_cast<float>(column + 1) / kTileColumns,
                                static_cast<float>(row + 1) / kTileRows, left));
        }
    }
}

// The screen turns half a turn about its centre line: the outgoing scene on the front face, then
// the incoming one on the back, over black. `vertical` turns about the horizontal axis.
void flip(bool vertical, float progress, Size size, std::vector<TransitionPiece>& out) {
    out.push_back(whole(Source::Black, size));
    const bool front = progress < 0.5f;
    const float angle = (front ? progress : progress - 1) * kPi;
    const float across = vertical ? size.height : size.width;  // the length that turns
    const float along = vertical ? size.width : size.height;   // the length along the axis
    const float eye = kFlipEyeDistance * std::max(size.width, size.height);
    // Where a point `t` (0..1 across) lands across the screen, and how much it is magnified.
    auto project = [&](float t, float& position, float& scale) {
        const float offset = (t - 0.5f) * across;
        const float depth = offset * std::sin(angle);
        scale = eye / (eye - depth);
        position = across / 2 + offset * std::cos(angle) * scale;
    };
    const Source source = front ? Source::Outgoing : Source::Incoming;
    for (int band = 0; band < kFlipBands; ++band) {
        const float t0 = static_cast<float>(band) / kFlipBands;
        const float t1 = static_cast<float>(band + 1) / kFlipBands;
        float p0, s0, p1, s1;
        project(t0, p0, s0);
        project(t1, p1, s1);
        const float h0 = along / 2 * s0, h1 = along / 2 * s1, mid = along / 2;
        TransitionPiece p;
        p.source = source;
        if (vertical) {
            p.corners[0] = {mid - h0, p0};
            p.corners[1] = {mid + h0, p0};
            p.corners[2] = {mid - h1, p1};
            p.corners[3] = {mid + h1, p1};
            p.texCoords[0] = {0, t0};
            p.texCoords[1] = {1, t0};
            p.texCoords[2] = {0, t1};
            p.texCoords[3] = {1, t1};
        } else {
            p.corners[0] = {p0, mid - h0};
            p.corners[1] = {p1, mid - h1};
            p.corners[2] = {p0, mid + h0};
            p.corners[3] = {p1, mid + h1};
            p.texCoords[0] = {t0, 0};
            p.texCoords[1] = {t1, 0};
            p.texCoords[2] = {t0, 1};
            p.texCoords[3] = {t1, 1};
        }
        out.push_back(p);
    }
}

void growingRectangle(float progress, Size size, std::vector<TransitionPiece>& out) {
    out.push_back(whole(Source::Outgoing, size));
    if (progress <= 0) return;
    const float lo = 0.5f - progress / 2, hi = 0.5f + progress / 2;
    const Rect area(lo * size.width, lo * size.height, progress * size.width, progress * size.height);
    out.push_back(piece(Source::Incoming, area, lo, lo, hi, hi, 1));
}

}  // namespace

std::vector<TransitionPiece> transitionPicture(TransitionKind kind, float progress, Size size) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    std::vector<TransitionPiece> out;
    switch (kind) {
        case TransitionKind::FadeThroughBlack:
            fadeThroughBlack(progress, size, out);
            break;
        case TransitionKind::CrossFade:
            out.push_back(whole(Source::Outgoing, size));
            out.push_back(whole(Source::Incoming, size, progress));
            break;
        case TransitionKind::TilesFadeOutUp:
        case TransitionKind::TilesFadeOutDown:
            tiles(kind == TransitionKind::TilesFadeOutUp, progress, size, out);
            break;
        case TransitionKind::FlipHorizontal:
        case TransitionKind::FlipVertical:
            flip(kind == TransitionKind::FlipVertical, progress, size, out);
            break;
        case TransitionKind::GrowingRectangle:
            growingRectangle(progress, size, out);
            break;
    }
    return out;
}

int sceneOf(const TransitionPiece& piece) {
    switch (piece.source) {
        case TransitionPiece::Source::Outgoing:
            return 0;
        case TransitionPiece::Source::Incoming:
            return 1;
        case TransitionPiece::Source::Black:
            break;
    }
    return -1;
}

bool showsScene(const std::vector<TransitionPiece>& pieces, int index) {
    for (const TransitionPiece& piece : pieces) {
        if (sceneOf(piece) == index) return true;
    }
    return false;
}

}  // namespace engine
