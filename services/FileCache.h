// FileCache: the bytes of the files the server sends (banners, the web game), read once and
// shared by every answer that sends them, so a thousand clients asking for one file hold one
// copy. An entry holds while its file keeps its size and modification time; the cache keeps at
// most kMaxBytes, and no file over kMaxFileBytes is sent.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace services {

class FileCache {
public:
    static constexpr size_t kMaxBytes = 128u << 20;
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // The bytes of the regular file at `path`, or none when it is not one, cannot be read or is
    // too large.
    std::shared_ptr<const std::string> load(const std::string& path);

private:
    struct Entry {
        std::shared_ptr<const std::string> bytes;
        off_t size = 0;
        timespec modified{};
        std::list<std::string>::iterator age;
    };
    void makeRoom(size_t bytes);

    std::mutex lock_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> ages_;  // the least recently used first
    size_t bytes_ = 0;
};

}  // namespace services
