/*
 * Reads a text file line by line into entries, the first word as the kind and the rest as fields,
 * and hands them out by kind.
 */
#include "tests/assets/Manifest.h"

#include <fstream>
#include <sstream>

namespace assettest {

Manifest Manifest::read(const std::string& path) {
    Manifest manifest;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        ManifestEntry entry;
        // On a blank line the read fails, so kind[0] is looked at only when there is a word.
        if (!(words >> entry.kind) || entry.kind[0] == '#') continue;
        for (std::string field; words >> field;) entry.fields.push_back(field);
        manifest.entries_.push_back(entry);
    }
    return manifest;
}

std::vector<ManifestEntry> Manifest::entries(const std::string& kind) const {
    std::vector<ManifestEntry> found;
    for (const ManifestEntry& entry : entries_) {
        if (entry.kind == kind) found.push_back(entry);
    }
    return found;
}

}  // namespace assettest
