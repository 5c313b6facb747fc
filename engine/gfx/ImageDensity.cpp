#include "engine/gfx/ImageDensity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace ImageDensity {
namespace {

// A hair of tolerance, so 2.0000001 from float arithmetic does not ask for a density of 3.
constexpr float kTolerance = 1e-3f;

// Where the extension starts in the last component of `path` (its end when there is none).
size_t extensionStart(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const bool inName = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return inName ? dot : path.size();
}

// "1.5" for 1.5, "2" for 2: how a density is written in a file name.
std::string densityText(float density) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(density));
    return text;
}

// The variant of `density`, looked for beside the plain file when there is one, so an asset root
// that overrides the plain file is not undercut by a variant from another root.
std::string existingVariant(const std::string& path, const std::string& plainFull, float density) {
    const FileUtils& files = FileUtils::shared();
    return files.fullPath(variantName(plainFull.empty() ? path : plainFull, density));
}

}  // namespace

// ---- names -----------------------------------------------------------------------------------

float ofName(const std::string& path) {
    const size_t end = extensionStart(path);
    const size_t at = path.rfind('@', end);
    const size_t slash = path.rfind('/');
    // "@Nx" right before the extension, after at least one character of the name.
    if (at == std::string::npos || end < at + 3 || path[end - 1] != 'x') return 1;
    if (at == 0 || (slash != std::string::npos && (at <= slash + 1 || slash > at))) return 1;
    const std::string number = path.substr(at + 1, end - at - 2);
    for (float density : kDensities)
        if (number == densityText(density)) return density;
    return 1;
}

std::string variantName(const std::string& path, float density) {
    if (density <= 1) return path;
    const size_t end = extensionStart(path);
    return path.substr(0, end) + "@" + densityText(density) + "x" + path.substr(end);
}

std::string plainName(const std::string& path) {
    if (ofName(path) == 1) return path;
    const size_t end = extensionStart(path);
    return path.substr(0, path.rfind('@', end)) + path.substr(end);
}

// ---- choosing --------------------------------------------------------------------------------

float windowScale() {
    const float scale = Director::shared().getContentScale();
    return scale > 0 ? scale : 1;
}

int windowDensity() {
    return std::max(1, static_cast<int>(std::ceil(windowScale() - kTolerance)));
}

std::string resolve(const std::string& path, float drawScale) {
    const FileUtils& files = FileUtils::shared();
    const std::string plainFull = files.fullPath(path);
    if (ofName(path) > 1) return plainFull;
    // The texels per unit that draw sharp enough here.
    const float needed = windowScale() * std::fabs(drawScale) / kSharpEnough - kTolerance;
    if (needed <= 1) return plainFull;
    for (float density : kDensities) {
        if (density < needed) continue;
        std::string found = existingVariant(path, plainFull, density);
        if (!found.empty()) return found;
    }
    for (auto density = std::rbegin(kDensities); density != std::rend(kDensities); ++density) {
        if (*density >= needed) continue;
        std::string found = existingVariant(path, plainFull, *density);
        if (!found.empty()) return found;
    }
    return plainFull;
}

// ---- measuring ------------------------------------------------------------------------------

float pixelsPerTexel(const Node& node, const Texture2D& texture) {
    const AffineTransform t = node.nodeToWorldTransform();
    const float unitsPerUnit = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
    return unitsPerUnit * windowScale() / static_cast<float>(texture.getDensity());
}

}  // namespace ImageDensity
}  // namespace engine
