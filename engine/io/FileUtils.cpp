/*
 * Finds asset files under an ordered list of roots, reads them whole, and replaces written files
 * in one step. Reads go through fullPath, which also answers for files a delivery still expects,
 * so a path it gives may not be readable yet. Successful asset reads are told to a trace sink,
 * guarded by traceLock_, until someone first asks about arrivals. The roots are read here without
 * a lock, so they must not change while another thread looks a file up.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/EngineContext.h"
#include "engine/io/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/io/RegularFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// An empty dir becomes "/", so callers matching prefixes have to rule out an empty root
// themselves.
std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isRegularFile(const std::string& path) {
    // The error_code form answers false on a failure, such as an unreadable parent directory,
    // instead of throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string homeDirectory() {
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir ? entry->pw_dir : "";
    }
    return home.empty() ? "." : home;
}

std::string absolute(const std::string& dir) {
    std::error_code error;
    fs::path full = fs::absolute(dir, error);
    // On failure the directory is kept as given, possibly still relative.
    return error ? dir : full.string();
}

}  // namespace

FileUtils& FileUtils::shared() {
    return EngineContext::current().get<FileUtils>();
}

// ---- assets ----

void FileUtils::setAssetRoots(std::vector<std::string> roots) {
    roots_.clear();
    for (const std::string& root : roots) addAssetRoot(root);
}

void FileUtils::addAssetRoot(const std::string& dir) {
    // Made absolute at once: the paths fullPath() answers are then absolute, and a caller that
    // hands one back (readFile(fullPath(x))) does not get the root put in front twice.
    roots_.push_back(dir.empty() ? dir : absolute(dir));
}

std::string FileUtils::fullPath(const std::string& path) const {
    if (path.empty()) return "";
    // Such a path is taken as it stands, and the delivery is not asked about it.
    if (path.front() == '/' || roots_.empty()) return isRegularFile(path) ? path : "";
    for (const std::string& root : roots_) {
        std::string candidate = withSlash(root) + path;
        // The first root that matches wins, and a pending file counts as a match: with "x.png"
        // pending under the first root and present under the second, the answer is the first.
        if (isRegularFile(candidate) || (delivery_ && delivery_->isPending(candidate))) return candidate;
    }
    return "";
}

bool FileUtils::isAsset(const std::string& path) const {
    if (path.empty()) return false;
    // A relative name counts as an asset even when no root holds it, so a missing one is still
    // reported as the game's own.
    if (path.front() != '/') return true;
    for (const std::string& root : roots_) {
        // The closing slash keeps root "/data/game" from claiming "/data/game-old/x".
        const std::string prefix = withSlash(root);
        if (!root.empty() && path.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// ---- assets still on their way ----

bool FileUtils::hasArrived(const std::string& path) const {
    endTrace();
    const std::string full = fullPath(path);
    // A file that is found nowhere has not arrived either.
    return !full.empty() && !(delivery_ && delivery_->isPending(full));
}

bool FileUtils::allArrived() const {
    endTrace();
    return !delivery_ || delivery_->allArrived();
}

AssetDelivery::Progress FileUtils::deliveryProgress() const {
    return delivery_ ? delivery_->progress() : AssetDelivery::Progress{};
}

void FileUtils::traceReadsUntilFirstArrivalQuestion(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> guard(traceLock_);
    trace_ = std::move(sink);
}

void FileUtils::endTrace() const {
    // readFile calls the sink under this same lock, so no sink call is still running once this
    // returns.
    std::lock_guard<std::mutex> guard(traceLock_);
    trace_ = nullptr;
}

std::string FileUtils::underRoot(const std::string& full) const {
    for (const std::string& root : roots_) {
        const std::string prefix = withSlash(root);
        if (!root.empty() && full.compare(0, prefix.size(), prefix) == 0) return full.substr(prefix.size());
    }
    return full;
}

// ---- reading and writing ----

bool FileUtils::readFile(const std::string& path, std::vector<unsigned char>& out) const {
    out.clear();
    std::string full = fullPath(path);
    if (full.empty()) return false;
    // Checked again on the open file: a FIFO put in its place since must not stall the reader.
    std::FILE* file = openRegularStream(full, "rb");
    if (!file) return false;
    struct stat info {};
    // The size is only a hint for reserving; the loop below reads to the end even if the file has
    // grown or shrunk.
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
    unsigned char chunk[64 * 1024];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.insert(out.end(), chunk, chunk + got);
    // fread returns 0 both at the end and on an error, so ferror has to tell them apart before the
    // stream is closed.
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) out.clear();
    if (ok && isAsset(full)) {
        std::lock_guard<std::mutex> guard(traceLock_);
        // The sink runs with traceLock_ held, so it must not read assets or ask about arrivals
        // through this object: that would lock the mutex twice.
        if (trace_) trace_(underRoot(full));
    }
    return ok;
}

bool FileUtils::readText(const std::string& path, std::string& out) const {
    std::vector<unsigned char> bytes;
    bool ok = readFile(path, bytes);
    out.assign(bytes.begin(), bytes.end());
    return ok;
}

// A failed read and an empty file both give "" here; use the other overload to tell them apart.
std::string FileUtils::readText(const std::string& path) const {
    std::string text;
    readText(path, text);
    return text;
}

std::string FileUtils::replaceableTarget(const std::string& path, std::string& error) {
    // Links are followed to the file they name, so the link itself stays a link.
    fs::path target = path;
    std::error_code failure;
    // symlink_status looks at the link itself. A dangling link ends the loop at the missing file
    // it names, which is then the one created.
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target, failure)); ++hops) {
        // Ends a cycle of links, which would otherwise loop forever.
        if (hops == 40) {
            error = "too many levels of symbolic links";
            return "";
        }
        fs::path next = fs::read_symlink(target, failure);
        if (failure) {
            error = failure.message();
            return "";
        }
        // A relative link counts from its own directory: "/a/link" naming "b/f" leads to "/a/b/f".
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    fs::file_status status = fs::status(target, failure);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "it exists and is not a regular file";
        return "";
    }
    return target.string();
}

bool FileUtils::writeFile(const std::string& path, const std::string& data, std::string* error) const {
    std::string reason;
    std::string target = replaceableTarget(path, reason);
    if (target.empty()) {
        if (error) *error = reason;
        return false;
    }
    // Written beside the target and renamed over it, so the old file stays whole until the new
    // one is complete on disk. The temporary name is claimed exclusively and never followed.
    std::string temporary;
    int fd = -1;
    for (int n = 0; fd < 0 && n < 100; ++n) {
        temporary = target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(n);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken is worth another number; any other error would repeat, and
        // errno is kept for the message.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < data.size();) {
        ssize_t wrote = ::write(fd, data.data() + done, data.size() - done);
        // A short write continues from `done`, and an interrupted one is tried again.
        ok = wrote > 0 || (wrote < 0 && errno == EINTR);
        if (wrote > 0) done += static_cast<size_t>(wrote);
    }
    ok = ok && fsync(fd) == 0;
    // Saved now because close and remove may overwrite errno.
    int writeErrno = ok ? 0 : errno;
    // close stands first so the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        if (error) *error = std::strerror(writeErrno ? writeErrno : errno);
        std::remove(temporary.c_str());
    }
    return ok;
}

// ---- writable directory ----

std::string FileUtils::writablePath() const {
    // The first source that is set wins: the override, the data variable, XDG_DATA_HOME, then the
    // home directory.
    std::string dir = writableOverride_;
    if (dir.empty()) dir = environment("PEGLOOM_DATA_DIR");
    if (dir.empty()) {
        // Relative values of XDG_DATA_HOME are invalid by its definition and ignored.
        std::string xdg = environment("XDG_DATA_HOME");
        // XDG_DATA_HOME "/x" ends up as "/x/pegloom/"; without it, home "/h" gives
        // "/h/.local/share/pegloom/".
        dir = !xdg.empty() && xdg.front() == '/' ? withSlash(xdg) + "pegloom"
                                                 : withSlash(homeDirectory()) + ".local/share/pegloom";
    }
    dir = withSlash(absolute(dir));
    if (dir != createdWritable_) {
        // Remembered before the attempt, so a failure is logged once and not on every call; the
        // path is returned regardless.
        createdWritable_ = dir;
        std::error_code error;
        fs::create_directories(dir, error);
        if (error) log("writable directory %s cannot be created: %s", dir.c_str(), error.message().c_str());
    }
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Takes effect at the next writablePath call; an empty dir goes back to the environment's
    // choice.
    writableOverride_ = dir;
}

// ---- dictionary files ----

ValueMap FileUtils::dictionaryFromFile(const std::string& path) const {
    return PropertyList::readFile(path);
}

bool FileUtils::writeDictionary(const ValueMap& dict, const std::string& path) const {
    return PropertyList::writeFile(dict, path);
}

}  // namespace engine
