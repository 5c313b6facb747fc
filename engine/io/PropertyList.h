// PropertyList: reads and writes XML property lists whose root is a dictionary.
#pragma once

#include <cstddef>
#include <string>

#include "engine/io/Value.h"

namespace engine {

class PropertyList {
public:
    // Supported elements: dict, array, string, integer, real, true, false (date and data are read
    // as their text). A missing, unreadable, malformed or oversized file, or a root that is not a
    // dictionary, gives an empty dictionary and one log line.
    static ValueMap readFile(const std::string& path);
    static ValueMap readString(const std::string& xml);

    // An XML property list with the usual declaration and DOCTYPE. Null values have no plist
    // form and are left out.
    static std::string toString(const ValueMap& dict);
    // False, with one log line, when the file cannot be written.
    static bool writeFile(const ValueMap& dict, const std::string& path);

    // Files larger than this are refused rather than read into memory.
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
    // Containers nested deeper than this (the root dictionary is one level) are malformed.
    static constexpr int kMaxDepth = 256;
};

}  // namespace engine
