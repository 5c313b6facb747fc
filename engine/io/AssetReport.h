// AssetReport: what is wrong with a file the game reads. A file of the game's own set (under an
// asset root, or named relative to the roots) is named on stderr the first time it fails, since a
// damaged install must not pass for a quiet black screen; later problems with it, and problems
// with any other file (the writable directory's, a test's own), go to the log alone.
#pragma once

#include <string>

namespace engine {

// printf-style, one line.
void reportFileProblem(const std::string& path, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace engine
