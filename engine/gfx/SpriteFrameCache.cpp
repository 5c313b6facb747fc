#include "engine/gfx/SpriteFrameCache.h"

#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/gfx/ImageDensity.h"
#include "engine/gfx/TextureCache.h"
#include "engine/io/AssetReport.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/io/PropertyList.h"

namespace engine {
namespace {

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// One frame's rectangle, or false with `why` set when the entry breaks the layout rules.
bool readRect(const Value& entry, const Texture2D& sheet, Rect& rect, std::string& why) {
    if (entry.kind() != Value::Kind::Map) return why = "is not a dictionary", false;
    const ValueMap& fields = entry.asMap();
    int number[4];
    const char* names[4] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i) {
        const Value* value = findValue(fields, names[i]);
        if (!value || value->kind() != Value::Kind::Integer)
            return why = std::string("has no integer ") + names[i], false;
        number[i] = value->asInt();
    }
    const Value* rotated = findValue(fields, "rotated");
    if (rotated && (rotated->kind() != Value::Kind::Bool || rotated->asBool()))
        return why = "is rotated", false;
    const int x = number[0], y = number[1], w = number[2], h = number[3];
    if (x < 0 || y < 0 || w < 1 || h < 1 || w > sheet.getPixelsWide() - x || h > sheet.getPixelsHigh() - y)
        return why = "lies outside the sheet", false;
    // The file counts the sheet's own pixels; frames count content units.
    const float perTexel = 1.0f / static_cast<float>(sheet.getDensity());
    rect = Rect(x * perTexel, y * perTexel, w * perTexel, h * perTexel);
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    return EngineContext::current().get<SpriteFrameCache>();
}

// ---- adding ----------------------------------------------------------------------------------

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, float drawScale) {
    // The atlas of the density the window needs. A dense one that fails (logged) falls back to the
    // plain file: a broken variant may cost sharpness, never the frames.
    const std::string resolved = ImageDensity::resolve(plistPath, drawScale);
    const std::string plain = FileUtils::shared().fullPath(plistPath);
    if (!resolved.empty() && resolved != plain && addAtlasFile(resolved)) return true;
    return addAtlasFile(plain.empty() ? plistPath : plain);
}

bool SpriteFrameCache::addAtlasFile(const std::string& file) {
    // An empty result has been logged by PropertyList (a well-formed but empty dictionary aside,
    // which no tool writes).
    const ValueMap root = PropertyList::readFile(file);
    if (root.empty()) return false;
    const Value* sheet = findValue(root, "texture");
    if (!sheet || sheet->kind() != Value::Kind::String || sheet->asString().empty()) {
        reportFileProblem(file, "atlas %s has no texture name", file.c_str());
        return false;
    }
    const std::string sheetPath = directoryOf(file) + sheet->asString();
    // The texture cache logs the one line when the sheet cannot be loaded. The sheet is the file
    // the atlas names, never another density of it: the rectangles count its pixels.
    Texture2D* texture = TextureCache::shared().addImage(sheetPath, 0);
    if (!texture || !addFrames(file, root, texture)) return false;
    // The frames of another density of this sheet were just replaced: only sprites still showing
    // them need that sheet now.
    TextureCache::shared().removeOtherDensities(FileUtils::shared().fullPath(sheetPath));
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, Texture2D* texture) {
    if (!texture) {
        log("atlas %s has no texture", plistPath.c_str());
        return false;
    }
    // The rectangles of a dense sheet are in the atlas of the same density.
    const std::string file = ImageDensity::variantName(plistPath, texture->getDensity());
    const ValueMap root = PropertyList::readFile(file);
    return !root.empty() && addFrames(file, root, texture);
}

// All frames or none: a half-loaded atlas would only fail later, one sprite at a time.
bool SpriteFrameCache::addFrames(const std::string& plistPath, const ValueMap& root, Texture2D* texture) {
    const Value* frames = findValue(root, "frames");
    if (!frames || frames->kind() != Value::Kind::Map || frames->asMap().empty()) {
        reportFileProblem(plistPath, "atlas %s has no frames", plistPath.c_str());
        return false;
    }
    std::vector<std::pair<std::string, Rect>> parsed;
    for (const auto& [name, entry] : frames->asMap()) {
        Rect rect;
        std::string why;
        if (!readRect(entry, *texture, rect, why)) {
            reportFileProblem(plistPath, "atlas %s: frame %s %s", plistPath.c_str(), name.c_str(),
                              why.c_str());
            return false;
        }
        parsed.emplace_back(name, rect);
    }
    for (const auto& [name, rect] : parsed) frames_[name] = SpriteFrame::create(texture, rect, name);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame && !name.empty()) frames_[name] = frame;
}

// ---- lookup and removal ----------------------------------------------------------------------

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

}  // namespace engine
