/*
 * Formats printf-style messages into single lines, remembers the recent ones and passes each to
 * one destination: the installed sink if there is one, otherwise stderr and an optional
 * size-limited file. Both logging calls format first and then meet in emit, which holds one lock
 * while it touches the history, the sink and the outputs. The setters and the history getter take
 * the same lock, so settings may change while workers log.
 */
#include "engine/io/Log.h"

#include "engine/core/StringFormat.h"
#include "engine/io/RegularFile.h"

#include <algorithm>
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

struct Outputs {
    bool toStderr = true;
    std::string path;
    size_t limit = 0;
    std::FILE* file = nullptr;
    size_t written = 0;

    void append(const std::string& line, bool error) {
        if (toStderr || error) std::fprintf(stderr, "%s\n", line.c_str());
        if (!file) return;
        // A line longer than the whole file is cut to fit.
        const size_t size = std::min(line.size(), limit > 0 ? limit - 1 : 0);
        // With limit 100 and 80 bytes written, a 30-byte line needs 31 more: 111 is over, so the
        // file becomes ".1", replacing the previous one, and the line starts a new file. An empty
        // file is never rotated.
        if (written + size + 1 > limit && written > 0) {
            std::fclose(file);
            std::rename(path.c_str(), (path + ".1").c_str());
            file = openRegularStream(path, "w");
            written = 0;
            if (!file) return;
        }
        std::fwrite(line.data(), 1, size, file);
        std::fputc('\n', file);
        std::fflush(file);
        written += size + 1;
    }
};

Outputs& outputs() {
    static Outputs instance;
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

namespace {

void emit(std::string line, bool error) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

    std::lock_guard<std::mutex> lock(logMutex());
    auto& lines = kept();
    // Dropping the oldest 1000 at once means the remaining lines are shifted once per 1000
    // messages, not at every one.
    if (lines.size() >= kKeptLines) lines.erase(lines.begin(), lines.begin() + kKeptLines / 10);
    lines.push_back(line);
    if (sink()) {
        // Runs with the lock held, and the mutex is not recursive: a sink must not log or call the
        // setters.
        sink()(line);
    } else {
        outputs().append(line, error);
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatStringV(format, args);
    va_end(args);
    emit(std::move(line), false);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatStringV(format, args);
    va_end(args);
    emit(std::move(line), true);
}

void setLogToStderr(bool on) {
    std::lock_guard<std::mutex> lock(logMutex());
    outputs().toStderr = on;
}

bool setLogFile(const std::string& path, size_t limit) {
    std::lock_guard<std::mutex> lock(logMutex());
    Outputs& out = outputs();
    if (out.file) std::fclose(out.file);
    out.file = path.empty() ? nullptr : openRegularStream(path, "a");
    out.path = path;
    out.limit = limit;
    out.written = 0;
    if (out.file) {
        // Appending keeps earlier content, so its size counts towards the limit from the start.
        std::fseek(out.file, 0, SEEK_END);
        out.written = static_cast<size_t>(std::max(0L, std::ftell(out.file)));
    }
    return out.file || path.empty();
}

void setLogSink(LogSink newSink) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(newSink);
}

std::vector<std::string> loggedLines() {
    std::lock_guard<std::mutex> lock(logMutex());
    // Copied under the lock, so the caller's list stays valid while others log.
    return kept();
}

}  // namespace engine
