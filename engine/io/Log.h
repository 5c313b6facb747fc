// Log: one formatted line per call, to stderr, with a capture hook for tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// printf-style; a trailing newline in the format is dropped so every call is exactly one line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every line (without newline) instead of stderr while set; pass nullptr to restore.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// A copy of every line logged since the process started (bounded: the oldest lines are dropped
// past 10,000).
std::vector<std::string> loggedLines();

}  // namespace engine
