#include "tests/support/ServicesProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir_.path + "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_.path + "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const int spawned = posix_spawn(&pid_, binary, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << binary;
    if (spawned != 0) {
        pid_ = -1;
        return;
    }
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
