// Manifest: the asset list assets/manifest.txt, one entry a line: a kind and its fields.
#pragma once

#include <string>
#include <vector>

namespace assettest {

struct ManifestEntry {
    std::string kind;
    std::vector<std::string> fields;
};

class Manifest {
public:
    // Blank lines and lines starting with "#" are skipped. An unreadable file gives no entries.
    static Manifest read(const std::string& path);

    // The entries of one kind, in file order.
    std::vector<ManifestEntry> entries(const std::string& kind) const;
    size_t size() const { return entries_.size(); }

private:
    std::vector<ManifestEntry> entries_;
};

}  // namespace assettest
