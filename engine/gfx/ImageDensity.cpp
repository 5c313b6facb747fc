#include "engine/gfx/ImageDensity.h"

#include <algorithm>
#include <cmath>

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

// The variant of `density`, looked for beside the plain file when there is one, so an asset root
// that overrides the plain file is not undercut by a variant from another root.
std::string existingVariant(const std::string& path, const std::string& plainFull, int density) {
    const FileUtils& files = FileUtils::shared();
    return files.fullPath(variantName(plainFull.empty() ? path : plainFull, density));
}

}  // namespace

// ---- names -----------------------------------------------------------------------------------

int ofName(const std::string& path) {
    const size_t end = extensionStart(path);
    // "@Nx" with a single digit N right before the extension.
    if (end < 4 || path[end - 1] != 'x' || path[end - 3] != '@') return 1;
    const char digit = path[end - 2];
    if (digit < '2' || digit > '0' + kMaxDensity) return 1;
    const size_t slash = path.rfind('/');
    const bool hasName = slash == std::string::npos ? end > 3 : end - 3 > slash + 1;
    return hasName ? digit - '0' : 1;
}

std::string variantName(const std::string& path, int density) {
    if (density <= 1) return path;
    const size_t end = extensionStart(path);
    return path.substr(0, end) + "@" + std::to_string(density) + "x" + path.substr(end);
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
    const float needed = windowScale() * std::fabs(drawScale);
    const int least = static_cast<int>(std::ceil(needed - kTolerance));
    if (least <= 1) return plainFull;
    for (int density = least; density <= kMaxDensity; ++density) {
        std::string found = existingVariant(path, plainFull, density);
        if (!found.empty()) return found;
    }
    for (int density = std::min(least - 1, kMaxDensity); density >= 2; --density) {
        std::string found = existingVariant(path, plainFull, density);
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
