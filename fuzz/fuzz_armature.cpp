// The armature file parser (our JSON format of bones and keyframes): data or a reason, never a
// crash.
#include <string>
#include <vector>

#include "engine/anim/ArmatureData.h"
#include "engine/anim/ArmatureFileParser.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<engine::ArmatureData> armatures;
    std::string error;
    engine::ArmatureFileParser::parse(fuzz::text(data, size), armatures, error);
    return 0;
}
