// ImageDensity: high-density variants of image and atlas files. "NAME@2x.EXT" holds the picture of
// "NAME.EXT" with two texels per design unit each way ("@1.5x" and "@3x" to "@8x" likewise); a
// texture loaded from it keeps the plain file's content size, so layouts, scales and hit tests do
// not change. Of the variants beside a file, the lookup takes the least dense one that draws at
// about one texel per screen pixel or finer in the current window (a texel may cover up to
// kSharpEnough pixels), or the densest there is when none does: never every variant, never more
// than needed.
#pragma once

#include <string>

namespace engine {

class Node;
class Texture2D;

namespace ImageDensity {

// The densities a variant may have, least first.
constexpr float kDensities[] = {1.5f, 2, 3, 4, 5, 6, 7, 8};
constexpr float kMaxDensity = 8;
// Screen pixels one texel may cover and still count as sharp: a 1600-pixel window (1.5625 pixels
// a unit) takes the @1.5x art at 1.04 pixels a texel rather than @2x's 1.8 times the texels, and
// the 1280 x 800 window's plain sheets still serve pictures grown by 1.35 (at 1.055).
constexpr float kSharpEnough = 1.06f;

// ---- names ----
// N for a file named "NAME@Nx.EXT" (N one of kDensities, written "1.5" or "2"), else 1.
float ofName(const std::string& path);
// "NAME@Nx.EXT" for "NAME.EXT" and `density` N above 1; the name itself for 1.
std::string variantName(const std::string& path, float density);
// "NAME.EXT" for "NAME@Nx.EXT"; a name without a density as it is.
std::string plainName(const std::string& path);

// ---- choosing ----
// Screen pixels per design unit in the current window (the director's content scale).
float windowScale();
// The whole density that draws at a texel per pixel or finer in the current window (1 up to a
// window of the design height, 2 up to twice it...): for pictures made at run time (text, captures).
int windowDensity();
// The full path of the file to load for `path` when its content is drawn at `drawScale` design
// units per content unit: a variant in the plain file's directory, the plain file, or "" when
// neither exists. A name that already carries a density is taken as it is.
std::string resolve(const std::string& path, float drawScale = 1);

// ---- measuring ----
// Screen pixels one texel of `texture` covers where `node` shows it at scale 1 of its content
// (the larger of the two axes): above 1, the picture is enlarged and looks soft. Nodes report it
// in the scene dump as "pixelsPerTexel".
float pixelsPerTexel(const Node& node, const Texture2D& texture);

}  // namespace ImageDensity
}  // namespace engine
