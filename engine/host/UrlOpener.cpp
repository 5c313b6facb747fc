#include "engine/host/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/io/Log.h"

extern char** environ;

namespace engine {

bool UrlOpener::open(const std::string& url) const {
    if (!isWebUrl(url)) {
        log("openURL: not a web address, ignored: %s", url.c_str());
        return false;
    }
    // argv takes pointers to writable characters, hence the local copies of two const strings.
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The error number is the return value, not errno, so strerror gets it directly.
    int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        log("openURL: cannot start %s: %s", program.c_str(), std::strerror(error));
        return false;
    }
    // Reaped in the background so the caller does not wait and no zombie is left behind.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace engine
