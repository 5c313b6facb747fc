// FileUtils: asset lookup through ordered roots, whole-file reads, atomic writes, the writable
// directory and dictionary files. Lookups and reads may run on worker threads (texture decoding)
// as long as the roots are not changed meanwhile; everything else belongs to the main thread.
#pragma once

#include <string>
#include <vector>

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

    // The path of the regular file `path` names, or "" when there is none.
    std::string fullPath(const std::string& path) const;
    bool exists(const std::string& path) const { return !fullPath(path).empty(); }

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

    std::vector<std::string> roots_;
    std::string writableOverride_;
    // The last writable directory made sure of, so repeated calls skip the file system.
    mutable std::string createdWritable_;
};

}  // namespace engine
