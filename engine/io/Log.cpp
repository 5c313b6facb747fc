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

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatStringV(format, args);
    va_end(args);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

    // Workers may log too; the lock keeps lines whole and the history consistent.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    auto& lines = kept();
    if (lines.size() >= kKeptLines) lines.erase(lines.begin(), lines.begin() + kKeptLines / 10);
    lines.push_back(line);
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(LogSink newSink) { sink() = std::move(newSink); }

const std::vector<std::string>& loggedLines() { return kept(); }

}  // namespace engine
