/*
 * Searches a parsed dump recursively, so a matching parent wins over its descendants; the result
 * points into the caller's document and lives no longer than it.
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

}  // namespace testing_support
