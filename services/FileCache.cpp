#include "services/FileCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace services {

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

std::shared_ptr<const std::string> FileCache::load(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return nullptr;
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<size_t>(status.st_size) > kMaxFileBytes) {
        close(file);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(lock_);
        const auto found = entries_.find(path);
        if (found != entries_.end() && found->second.size == status.st_size &&
            sameTime(found->second.modified, status.st_mtim)) {
            ages_.splice(ages_.end(), ages_, found->second.age);
            close(file);
            return found->second.bytes;
        }
    }
    auto bytes = std::make_shared<std::string>(static_cast<size_t>(status.st_size), '\0');
    size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t got = read(file, bytes->data() + done, bytes->size() - done);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    close(file);
    if (done != bytes->size()) return nullptr;  // changed while read: the next request reads it again

    std::lock_guard<std::mutex> lock(lock_);
    const auto old = entries_.find(path);
    if (old != entries_.end()) {
        bytes_ -= old->second.bytes->size();
        ages_.erase(old->second.age);
        entries_.erase(old);
    }
    makeRoom(bytes->size());
    ages_.push_back(path);
    entries_[path] = Entry{bytes, status.st_size, status.st_mtim, std::prev(ages_.end())};
    bytes_ += bytes->size();
    return bytes;
}

void FileCache::makeRoom(size_t bytes) {
    while (!ages_.empty() && bytes_ + bytes > kMaxBytes) {
        const auto oldest = entries_.find(ages_.front());
        bytes_ -= oldest->second.bytes->size();
        entries_.erase(oldest);
        ages_.pop_front();
    }
}

}  // namespace services
