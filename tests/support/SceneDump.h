// SceneDump: looking things up in the JSON scene dumps the program writes on a script's `dump`.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace testing_support {

// The first node, depth first from `node` itself, whose "class" is `name`; nullptr when none is.
const rapidjson::Value* findClass(const rapidjson::Value& node, const std::string& name);

// What a single chapter box of the selection screen shows: "lock", "open" or "picture" for its
// visible lock, open lock and picture (joined when it shows more than one).
std::string chapterBoxLook(const rapidjson::Value& box);

}  // namespace testing_support
