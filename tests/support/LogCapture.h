// LogCapture: collects the engine's log lines for as long as it lives.
#pragma once

#include <string>
#include <vector>

#include "engine/io/Log.h"

struct LogCapture {
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;
};
