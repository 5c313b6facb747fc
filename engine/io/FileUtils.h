// FileUtils: asset lookup through ordered roots, whole-file reads, atomic writes, the writable
// directory and dictionary files. Lookups and reads may run on worker threads (texture decoding)
// as long as the roots are not changed meanwhile; everything else belongs to the main thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/io/AssetDelivery.h"
#include "engine/io/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils& shared();

    // ---- assets ----
    // A relative path is looked up under each root in order (the first root holding the file
    // wins); with no roots it is taken relative to the working directory. Absolute paths are used
    // as they are.
    void setAssetRoots(std::vector<std::string> roots);
    void addAssetRoot(const std::string& dir);
    const std::vector<std::string>& assetRoots() const { return roots_; }

    // The path of the regular file `path` names, or "" when there is none. A file still on its
    // way (see setDelivery) counts as there: the catalogue and the density choice see the whole
    // set at once, and only reading it has to wait for hasArrived().
    std::string fullPath(const std::string& path) const;
    bool exists(const std::string& path) const { return !fullPath(path).empty(); }
    // Whether `path` names a file of the assets: a relative path (looked up under the roots), or
    // an absolute one inside a root.
    bool isAsset(const std::string& path) const;

    // ---- assets still on their way ----
    // Set before the game starts, by a platform that downloads assets while it runs; none (the
    // default) means every asset is at hand.
    void setDelivery(std::shared_ptr<const AssetDelivery> delivery) { delivery_ = std::move(delivery); }
    // Whether `path` can be read now: false for a file still on its way (and for none at all).
    bool hasArrived(const std::string& path) const;
    bool allArrived() const;
    AssetDelivery::Progress deliveryProgress() const;
    // Hands `sink` the asset path (relative to its root) of every asset read from now until the
    // game first asks whether an asset has arrived: what the game reads before that question is
    // what a platform must have at hand when the game starts. An empty sink stops it.
    void traceReadsUntilFirstArrivalQuestion(std::function<void(const std::string&)> sink);

    // ---- reading and writing ----
    // Whole file; false (and `out` empty) when it cannot be found or read.
    bool readFile(const std::string& path, std::vector<unsigned char>& out) const;
    bool readText(const std::string& path, std::string& out) const;
    // "" when unreadable.
    std::string readText(const std::string& path) const;
    // Replaces the file at `path` (used as given, never resolved against the roots) all at once:
    // a crash leaves either the old or the new content. A symbolic link is written through to
    // the file it names. Refused when the path names something other than a regular file (a
    // directory, a device, a pipe). On failure `error`, if given, says why.
    bool writeFile(const std::string& path, const std::string& data, std::string* error = nullptr) const;
    // The regular file (existing or not) that writing `path` replaces, links followed; "" (with
    // the reason) when it names something else.
    static std::string replaceableTarget(const std::string& path, std::string& error);

    // ---- writable directory ----
    // Ends with "/" and exists (created on demand). Chosen from, in order: setWritablePath,
    // $PEGLOOM_DATA_DIR, $XDG_DATA_HOME/pegloom/, $HOME/.local/share/pegloom/.
    std::string writablePath() const;
    // "" returns to the environment's choice.
    void setWritablePath(const std::string& dir);

    // ---- dictionary files ----
    ValueMap dictionaryFromFile(const std::string& path) const;
    bool writeDictionary(const ValueMap& dict, const std::string& path) const;

private:
    friend class EngineContext;
    FileUtils() = default;

    void endTrace() const;
    std::string underRoot(const std::string& full) const;

    std::vector<std::string> roots_;
    std::shared_ptr<const AssetDelivery> delivery_;
    // Reads happen on the texture workers too.
    mutable std::mutex traceLock_;
    mutable std::function<void(const std::string&)> trace_;
    std::string writableOverride_;
    // The last writable directory made sure of, so repeated calls skip the file system.
    mutable std::string createdWritable_;
};

}  // namespace engine
