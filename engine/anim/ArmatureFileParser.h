// ArmatureFileParser: reads the JSON armature files laid out as ArmatureData.h describes.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ArmatureData.h"

namespace engine {

class ArmatureFileParser {
public:
    // Every armature of the file, or false with the first rule broken in `error` (and `out`
    // untouched).
    static bool parse(const std::string& json, std::vector<ArmatureData>& out, std::string& error);
};

}  // namespace engine
