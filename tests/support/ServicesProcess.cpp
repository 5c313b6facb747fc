#include "tests/support/ServicesProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/PegloomProcess.h"

extern char** environ;

namespace testing_support {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(10);
constexpr int kPollLimit = 1000;  // 10 s
constexpr const char* kListening = "listening on ";

}  // namespace

bool ServicesProcess::built() {
    return *PEGLOOM_SERVICES_BINARY != '\0';
}

ServicesProcess::ServicesProcess() {
    const char* binary = PEGLOOM_SERVICES_BINARY;
    EXPECT_TRUE(built()) << "pegloom-services is not part of this build";
    if (!built()) return;
    std::vector<std::string> argv{binary, "--listen", "127.0.0.1:0", "--db", dir_.path + "services.sqlite"};
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    const std::string out = dir_.path + "out";
    const std::string err = dir_.path + "err";
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The child ends with this process, even when a crash skips the destructor's SIGTERM. Only
        // async-signal-safe calls until exec: the test process may have other threads.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || outFile < 0 || errFile < 0 || dup2(in, 0) < 0 || dup2(outFile, 1) < 0 ||
            dup2(errFile, 2) < 0)
            _exit(127);
        execve(binary, pointers.data(), environ);
        _exit(127);
    }
    EXPECT_GT(pid_, 0) << "cannot start " << binary;
    if (pid_ < 0) return;
    for (int i = 0; i < kPollLimit && root_.empty(); ++i) {
        std::string out = readWholeFile(dir_.path + "out");
        size_t at = out.find(kListening);
        size_t end = at == std::string::npos ? at : out.find('\n', at);
        if (end != std::string::npos) {
            root_ =
                out.substr(at + std::string(kListening).size(), end - at - std::string(kListening).size());
            break;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(kPoll);
    }
    EXPECT_FALSE(root_.empty()) << "pegloom-services never said where it listens; stderr:\n" << errorOutput();
}

ServicesProcess::~ServicesProcess() {
    stop();
}

int ServicesProcess::stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    bool exited = false;
    for (int i = 0; i < kPollLimit && !exited; ++i) {
        exited = waitpid(pid_, &status, WNOHANG) == pid_;
        if (!exited) std::this_thread::sleep_for(kPoll);
    }
    if (!exited) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServicesProcess::errorOutput() const {
    return readWholeFile(dir_.path + "err");
}

}  // namespace testing_support
