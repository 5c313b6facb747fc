// ServicesProcess: runs the game's own services (`pegloom-services` of this build) as a child on a free
// loopback port with a fresh SQLite file, for end-to-end tests of the game's clients. Stopped with SIGTERM
// when it goes out of scope, and killed by the kernel when the test process dies without that.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <memory>
#include <string>

#include "tests/support/ServicesChild.h"
#include "tests/support/TemporaryDirectory.h"

namespace testing_support {

class ServicesProcess {
public:
    // Whether this build has the services binary.
    static bool built() { return ServicesChild::built(); }

    // Fails the current test when the binary is not built, does not start or never says where it
    // listens (10 s at most).
    ServicesProcess();
    ServicesProcess(const ServicesProcess&) = delete;
    ServicesProcess& operator=(const ServicesProcess&) = delete;

    bool running() const { return child_.pid() > 0 && !root_.empty(); }
    pid_t pid() const { return child_.pid(); }
    // "http://HOST:PORT" as the service printed it; empty when it did not start.
    const std::string& root() const { return root_; }
    // SIGTERM, then the exit code once it has stopped (-1 when it crashed or had to be killed).
    int stop() { return child_.stopWith(SIGTERM); }
    // What it wrote to stderr so far (its request log).
    std::string errorOutput() const;

private:
    TemporaryDirectory dir_;
    ServicesChild child_;
    std::string root_;
};

}  // namespace testing_support
