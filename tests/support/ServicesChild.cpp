/*
 * Forks and executes the services binary with its output on a pipe, then offers a timed read of
 * the first line and timed waits for the end. Once the child has been reaped, exited_ blocks
 * further signals and waits, because the kernel may give its process id to another process. The
 * destructor goes through stopWith, so stopping the child earlier by hand does no harm.
 */
#include "tests/support/ServicesChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(10);
constexpr int kPollLimit = 1000;  // 10 s

}  // namespace

bool ServicesChild::built() {
    return *PEGLOOM_SERVICES_BINARY != '\0';
}

ServicesChild::ServicesChild(std::vector<std::string> args, const std::string& errorPath) {
    if (!built()) return;
    args.insert(args.begin(), PEGLOOM_SERVICES_BINARY);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the new program; the copy that dup2
    // puts on descriptor 1 does not inherit the flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls until exec: the starting process may have other threads.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id reveals that case.
        if (getppid() != parent) _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        const int err = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0) _exit(127);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    // The parent must drop its write end, or reading would not see end of file when the child
    // exits.
    close(out[1]);
    if (pid_ < 0) {
        close(out[0]);
        return;
    }
    out_ = out[0];
}

ServicesChild::~ServicesChild() {
    stopWith(SIGTERM);
    if (out_ >= 0) close(out_);
}

std::string ServicesChild::firstLine() {
    std::string line;
    if (out_ < 0) return line;
    char c = 0;
    // Reading byte by byte leaves everything after the newline in the pipe. The timeout is 1000 *
    // 10 ms = 10 s and starts anew for each byte.
    pollfd ready{out_, POLLIN, 0};
    while (poll(&ready, 1, kPollLimit * 10) == 1 && read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

int ServicesChild::stopWith(int signal) {
    if (pid_ <= 0 || exited_) return -1;
    kill(pid_, signal);
    const int code = waitForExit();
    // Still running after the grace period: SIGKILL cannot be ignored, so this blocking wait comes
    // to an end and leaves no zombie.
    if (!exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        exited_ = true;
    }
    return code;
}

int ServicesChild::waitForExit() {
    if (pid_ <= 0 || exited_) return -1;
    for (int i = 0; i < kPollLimit; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return -1;
}

}  // namespace testing_support
