// DecodedImageCache: image files' decoded pixels kept in a folder between runs, so a start-up
// reads them LZ4-compressed (several GB/s) instead of inflating the PNG again (80-100 ms for the
// largest atlas). An entry belongs to one file, by its resolved path, and holds only while that
// file keeps the size and modification time the entry recorded; any other entry, a cut or damaged
// one included, is a miss. Entries are written to a temporary file renamed over the old one, so a
// second instance of the game never reads half of one. Off (the default) until given a folder.
// Any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class DecodedImageCache {
public:
    static DecodedImageCache& shared();

    // ---- folder ----
    // Made when missing; "" turns the cache off. Applies to loads from then on.
    void setFolder(const std::string& folder);

    // ---- entries ----
    // The source file as found before it is read: an entry stored for it is checked against this.
    struct Source {
        std::string entry;  // the entry's path, "" when the cache is off or the file has no stat
        uint64_t size = 0;
        int64_t modifiedNs = 0;
    };
    Source find(const std::string& path) const;
    // The entry's pixels (straight-alpha RGBA, `width` x `height`) when it is still good; false
    // for any miss, leaving the arguments unspecified.
    bool load(const Source& source, int& width, int& height, std::vector<uint8_t>& rgba) const;
    // Writes the entry, replacing any (on the decoding thread); a failure only logs, once for each
    // folder set.
    void store(const Source& source, int width, int height, const std::vector<uint8_t>& rgba) const;

private:
    friend class EngineContext;
    DecodedImageCache() = default;
    std::string folder() const;
    mutable std::mutex lock_;
    std::string folder_;
};

}  // namespace engine
