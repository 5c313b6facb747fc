// TemporaryDirectory: a fresh directory for one test, removed with its content afterwards.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Owns the directory on disk and cannot be copied, because the destructor of a copy would remove
// the same directory.
struct TemporaryDirectory {
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pegloom-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place and returns a pointer into pattern, so the
        // name is copied into path before pattern goes out of scope.
        const char* made = mkdtemp(pattern.data());
        if (!made) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = std::string(made) + "/";
    }
    ~TemporaryDirectory() { std::filesystem::remove_all(path); }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // Ends with "/".
    std::string path;
};
