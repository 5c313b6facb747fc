// AssetDelivery: the asset files a platform is still bringing in. An installed game has every file
// from the start and sets none; a web page downloads most of its assets while the first screens
// run, and tells FileUtils through one of these which files are on their way and how far along.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AssetDelivery {
public:
    struct Progress {
        uint64_t received = 0;
        uint64_t total = 0;
    };

    virtual ~AssetDelivery() = default;
    // Whether the file at `fullPath` (a root joined with a relative asset path) is one still to
    // arrive. Asked from any thread (texture loads look files up on workers).
    virtual bool isPending(const std::string& fullPath) const = 0;
    // Main thread only.
    virtual bool allArrived() const = 0;
    virtual Progress progress() const = 0;
};

}  // namespace engine
