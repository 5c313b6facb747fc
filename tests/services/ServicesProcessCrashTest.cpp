// The support's ServicesProcess: a test that crashes leaves no pegloom-services behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/PegloomProcess.h"
#include "tests/support/ServicesProcess.h"

namespace testing_support {
namespace {

// A process that is gone or only a zombie (nobody may reap it in a container) has ended.
bool ended(pid_t pid) {
    // The stat line reads "pid (name) state ...", and the name itself may hold spaces or brackets,
    // so the search runs from the right: in "42 (a) b) Z 1" the last bracket is the one before the
    // state, and two places on stands Z. A missing or empty stat file counts as ended.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

std::string pidFileOf(pid_t testProcess) {
    return ::testing::TempDir() + "pegloom-services-of-" + std::to_string(testProcess);
}

TEST(ServicesProcessCrashTest, ACrashingTestEndsTheServicesItStarted) {
    if (!ServicesProcess::built()) GTEST_SKIP() << "pegloom-services is not part of this build";
    // This style runs the test binary again for the dying child, which reaches the statement with
    // a pid of its own. The child therefore names the file by getppid(), the parent by getpid().
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string pidFile = pidFileOf(getpid());
    std::remove(pidFile.c_str());
    // abort() runs no destructors, so ServicesProcess gets no chance to stop its child there. The
    // temporary stream is closed at the end of its own statement, before the abort, so the pid
    // reaches the file.
    EXPECT_DEATH(
        {
            ServicesProcess services;
            std::ofstream(pidFileOf(getppid())) << (services.running() ? services.pid() : -1);
            std::abort();
        },
        "");
    const std::string written = readWholeFile(pidFile);
    std::remove(pidFile.c_str());
    ASSERT_FALSE(written.empty());
    const pid_t services = static_cast<pid_t>(std::stol(written));
    ASSERT_GT(services, 0) << "the services did not start in the crashing test";
    bool gone = false;
    // Waits at most 500 x 10 ms, about 5 seconds, and stops as soon as the process has ended.
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = ended(services);
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "pegloom-services " << services << " outlived the test that crashed";
    if (!gone) kill(services, SIGKILL);
}

}  // namespace
}  // namespace testing_support
