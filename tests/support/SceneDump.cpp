/*
 * Searches parsed scene dumps in place: findClass returns a pointer into the caller's document,
 * good only while that document keeps its contents, and chapterBoxLook reduces one box to a short
 * string.
 */
#include "tests/support/SceneDump.h"

namespace testing_support {

const rapidjson::Value* findClass(const rapidjson::Value& node, const std::string& name) {
    if (node.HasMember("class") && name == node["class"].GetString()) return &node;
    if (!node.HasMember("children")) return nullptr;
    for (const rapidjson::Value& child : node["children"].GetArray())
        if (const rapidjson::Value* found = findClass(child, name)) return found;
    return nullptr;
}

// The box must have "children". Names are appended in child order, so a visible "icon_lock.png"
// followed by "a/puzzle-1.png" gives "lockpicture".
std::string chapterBoxLook(const rapidjson::Value& box) {
    std::string shown;
    for (const rapidjson::Value& child : box["children"].GetArray()) {
        if (!child["visible"].GetBool()) continue;
        const std::string frame = child.HasMember("frame") ? child["frame"].GetString() : "";
        if (frame == "icon_lock.png") shown += "lock";
        if (frame == "icon_unlock.png") shown += "open";
        if (frame.find("/puzzle-") != std::string::npos) shown += "picture";
    }
    return shown;
}

}  // namespace testing_support
