// ArmatureDataManager: the registry of armature data by name, filled from armature files (layout
// in ArmatureData.h) and the atlases their bones draw from.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/anim/ArmatureData.h"

namespace engine {

class ArmatureDataManager {
public:
    // Larger armature files are refused rather than read.
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

    static ArmatureDataManager& shared();

    // Adds the atlas (`atlasPlist` with the sheet `atlasPng`) to the sprite-frame cache, then every
    // armature of `jsonPath`; a name already registered is replaced. False with one log line, and
    // no armatures from the file, when the atlas or the file cannot be read, the file breaks the
    // layout, or a bone names a frame the frame cache does not hold.
    bool addArmatureFile(const std::string& jsonPath, const std::string& atlasPng,
                         const std::string& atlasPlist);

    // nullptr when no armature of that name is registered. Armatures made from the data keep it
    // alive, so replacing a name leaves them intact.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    size_t armatureCount() const { return armatures_.size(); }

    ArmatureDataManager(const ArmatureDataManager&) = delete;
    ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

private:
    friend class EngineContext;
    ArmatureDataManager() = default;

    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
};

}  // namespace engine
