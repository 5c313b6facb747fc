// Log: one formatted line per call, kept in memory, to stderr and/or a bounded log file, with a
// capture hook for tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// printf-style; a trailing newline in the format is dropped so every call is exactly one line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same for a line the player must not miss (progress at risk): it also reaches stderr when
// the log is kept off it.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every line (without newline) instead of stderr while set; pass nullptr to restore.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// Where lines go while no sink is set: stderr (on at start) and, if given, a file appended to
// that is renamed to "<path>.1" (replacing the older one) once it passes `limit` bytes, so the
// two never hold much more than twice that. False (and no file) when it cannot be opened.
void setLogToStderr(bool on);
bool setLogFile(const std::string& path, size_t limit);

// A copy of every line logged since the process started (bounded: the oldest lines are dropped
// past 10,000).
std::vector<std::string> loggedLines();

}  // namespace engine
