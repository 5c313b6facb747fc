/*
 * Formats a problem into one line, then picks the error log or the plain log by whose file it is.
 */
#include "engine/io/AssetReport.h"

#include <cstdarg>
#include <mutex>
#include <set>

#include "engine/core/StringFormat.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

// True the first time for each file; loads run on several threads.
bool firstProblemOf(const std::string& file) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(mutex);
    return reported.insert(file).second;
}

}  // namespace

void reportFileProblem(const std::string& path, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatStringV(format, args);
    va_end(args);
    const FileUtils& files = FileUtils::shared();
    const std::string found = files.fullPath(path);
    // The resolved path is the key when there is one, so a relative and an absolute name count as
    // one file. The order matters too: files outside the set are never recorded.
    if (files.isAsset(path) && firstProblemOf(found.empty() ? path : found)) {
        logError("%s", line.c_str());
    } else {
        log("%s", line.c_str());
    }
}

}  // namespace engine
