// FuzzInput: what every fuzz target shares: the engine set up quietly once, the input as text,
// and the input as a file for readers that take a path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The log would fill the terminal with one line per bad input; it is still formatted and kept.
inline void quietEngine() {
    engine::setLogToStderr(false);
}

// Writes the input to this process's own scratch file, removed at exit, and answers its path.
inline std::string asFile(const uint8_t* data, size_t size, const char* extension) {
    struct Scratch {
        std::string path;
        ~Scratch() { std::remove(path.c_str()); }
    };
    static const Scratch scratch{"/tmp/pegloom-fuzz-" + std::to_string(getpid()) + extension};
    std::FILE* file = std::fopen(scratch.path.c_str(), "wb");
    if (file) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return scratch.path;
}

}  // namespace fuzz
