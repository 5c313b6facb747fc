// ServicesChild: `pegloom-services` of this build run as a child with the given arguments, its
// standard output on a pipe (where the first line says where it listens) and its standard error in
// a file. It ends with the process that started it, even when a crash skips the destructor.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class ServicesChild {
public:
    // Whether this build has the services binary.
    static bool built();

    // pid() stays -1 when the binary is missing or cannot start.
    ServicesChild(std::vector<std::string> args, const std::string& errorPath);
    // Stops it as stopWith(SIGTERM) does.
    ~ServicesChild();
    ServicesChild(const ServicesChild&) = delete;
    ServicesChild& operator=(const ServicesChild&) = delete;

    pid_t pid() const { return pid_; }
    // The first line on standard output without its newline (what came by then when the child ends
    // or is silent for 10 s).
    std::string firstLine();
    // The exit code after `signal`, or -1 when it crashed or had to be killed (10 s at most).
    int stopWith(int signal);
    // The exit code once it ends by itself, or -1 when it crashed or is still running after 10 s.
    int waitForExit();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
};

}  // namespace testing_support
