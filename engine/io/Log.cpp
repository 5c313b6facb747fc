#include "engine/io/Log.h"

#include "engine/core/StringFormat.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kKeptLines = 10000;

LogSink& sink() {
    static LogSink instance;
    return instance;
}

std::vector<std::string>& kept() {
    static std::vector<std::string> lines;
    return lines;
}

// Workers may log too; the lock keeps lines whole and the history consistent.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatStringV(format, args);
    va_end(args);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

    std::lock_guard<std::mutex> lock(logMutex());
    auto& lines = kept();
    if (lines.size() >= kKeptLines) lines.erase(lines.begin(), lines.begin() + kKeptLines / 10);
    lines.push_back(line);
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(LogSink newSink) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(newSink);
}

std::vector<std::string> loggedLines() {
    std::lock_guard<std::mutex> lock(logMutex());
    return kept();
}

}  // namespace engine
