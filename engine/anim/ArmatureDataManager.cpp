/*
 * Loads an atlas and the armature file that draws from it, then registers the parsed armatures by
 * name. The atlas goes first because the check for missing frames asks the shared sprite-frame
 * cache. Reading, parsing and that check all work on local data, so the registry changes only when
 * nothing can fail any more. Atlas frames added before a later failure stay in their cache.
 */
#include "engine/anim/ArmatureDataManager.h"

#include <filesystem>
#include <vector>

#include "engine/anim/ArmatureFileParser.h"
#include "engine/core/EngineContext.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

// The file's text, or false with the reason in `why`.
bool readArmatureFile(const std::string& path, std::string& text, std::string& why) {
    const std::string full = FileUtils::shared().fullPath(path);
    if (full.empty()) return why = "not found", false;
    std::error_code error;
    // With an error_code the size query reports failure instead of throwing. Checking before the
    // read keeps an oversized file out of memory; one of exactly kMaxFileBytes still passes.
    const auto size = std::filesystem::file_size(full, error);
    if (error || size > ArmatureDataManager::kMaxFileBytes) return why = "is too large or unreadable", false;
    if (!FileUtils::shared().readText(full, text)) return why = "cannot be read", false;
    return true;
}

// The first frame a bone names that the frame cache lacks, or "".
std::string missingFrame(const std::vector<ArmatureData>& armatures) {
    for (const ArmatureData& armature : armatures)
        for (const BoneData& bone : armature.bones)
            if (!bone.frame.empty() && !SpriteFrameCache::shared().getSpriteFrameByName(bone.frame))
                return bone.frame;
    return "";
}

}  // namespace

ArmatureDataManager& ArmatureDataManager::shared() {
    return EngineContext::current().get<ArmatureDataManager>();
}

bool ArmatureDataManager::addArmatureFile(const std::string& jsonPath, const std::string& atlasPng,
                                          const std::string& atlasPlist) {
    // The texture and frame caches log their own line when the atlas cannot be loaded.
    Texture2D* sheet = TextureCache::shared().addImage(atlasPng);
    if (!sheet || !SpriteFrameCache::shared().addSpriteFramesWithFile(atlasPlist, sheet)) return false;

    std::string text;
    std::string why;
    std::vector<ArmatureData> armatures;
    if (!readArmatureFile(jsonPath, text, why) || !ArmatureFileParser::parse(text, armatures, why)) {
        log("armature file %s %s", jsonPath.c_str(), why.c_str());
        return false;
    }
    const std::string missing = missingFrame(armatures);
    if (!missing.empty()) {
        log("armature file %s names the frame %s, which atlas %s lacks", jsonPath.c_str(), missing.c_str(),
            atlasPlist.c_str());
        return false;
    }
    for (ArmatureData& armature : armatures) {
        // Copied before the move below, which empties the struct the name lives in and would leave
        // no reliable key.
        const std::string name = armature.name;
        armatures_[name] = std::make_shared<const ArmatureData>(std::move(armature));
    }
    return true;
}

// The caller gets a share in the ownership, so the data outlives a later replacement of its name.
std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

}  // namespace engine
