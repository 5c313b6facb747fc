// The store on a disk that fills up: a real, small tmpfs, mounted in a child process's own mount
// namespace so it vanishes with the child. Skipped where the system does not allow that.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/KeyValueStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::KeyValueStore;

// Mounts a tmpfs of `kilobytes` at `folder`, visible to this process alone.
bool mountPrivateTmpfs(const std::string& folder, int kilobytes) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Runs `scenario` in a child with the tmpfs at `folder`; answers its exit code (77: no tmpfs).
int inChildWithTmpfs(const std::string& folder, const std::function<int()>& scenario) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        _exit(mountPrivateTmpfs(folder, 512) ? scenario() : 77);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Fills the file system of `folder` to the last byte; removing the answer gives the space back.
std::string fillUp(const std::string& folder) {
    const std::string filler = folder + "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::vector<char> block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
    return filler;
}

#define CHILD_CHECK(condition)                                                         \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "line %d: %s does not hold\n", __LINE__, #condition); \
            return 1;                                                                  \
        }                                                                              \
    } while (0)

size_t linesWith(const LogCapture& log, const std::string& part) {
    size_t count = 0;
    for (const std::string& line : log.lines) count += line.find(part) != std::string::npos;
    return count;
}

// Waits out the store's pause before it tries writing again.
void afterTheRetryPause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
}

class KeyValueStoreFullDiskTest : public ::testing::Test {
protected:
    void run(const std::function<int()>& scenario) {
        const int code = inChildWithTmpfs(dir.path, scenario);
        if (code == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
        EXPECT_EQ(code, 0);
    }
    TemporaryDirectory dir;
    std::string path = dir.path + "pegloom.sqlite";
};

// Opening on a full disk: what was saved shows, changes wait in memory and land once space comes
// back.
TEST_F(KeyValueStoreFullDiskTest, AStoreOnAFullDiskIsReadAndItsChangesLandWhenSpaceReturns) {
    run([this] {
        {
            KeyValueStore store(path);
            store.setInteger("SAVE_PUZZLE_0_1", 2);
            store.setInteger("SAVE_PUZZLE_0_2", 2);
            CHILD_CHECK(store.flush());
        }
        const std::string filler = fillUp(dir.path);
        LogCapture log;
        KeyValueStore store(path);
        CHILD_CHECK(store.isReadOnly());
        CHILD_CHECK(store.getInteger("SAVE_PUZZLE_0_1") == 2);
        CHILD_CHECK(store.getInteger("SAVE_PUZZLE_0_2") == 2);
        CHILD_CHECK(log.lines.size() == 1 && linesWith(log, "cannot be written") == 1);
        store.setInteger("SAVE_PUZZLE_0_3", 2);
        store.flush();
        CHILD_CHECK(store.getInteger("SAVE_PUZZLE_0_3") == 2);

        std::filesystem::remove(filler);
        afterTheRetryPause();
        store.flush();
        CHILD_CHECK(!store.isReadOnly());
        CHILD_CHECK(!store.hasPendingWrites());
        KeyValueStore other(path);
        CHILD_CHECK(other.getInteger("SAVE_PUZZLE_0_1") == 2);
        CHILD_CHECK(other.getInteger("SAVE_PUZZLE_0_3") == 2);
        return 0;
    });
}

// The disk fills while the game runs: failed commits keep their changes, say so once, and land
// with the next commit that has room.
TEST_F(KeyValueStoreFullDiskTest, CommitsThatFailForLackOfSpaceLoseNothing) {
    run([this] {
        LogCapture log;
        KeyValueStore store(path);
        store.setInteger("before", 1);
        CHILD_CHECK(store.flush());
        const std::string filler = fillUp(dir.path);
        // Enough to need new pages whatever room the last ones had.
        for (int i = 0; i < 200; ++i) store.setString("solve" + std::to_string(i), std::string(200, 's'));
        bool failed = false;
        for (int attempt = 0; attempt < 3; ++attempt) failed = !store.flush() || failed;
        CHILD_CHECK(failed);
        CHILD_CHECK(store.hasPendingWrites());
        CHILD_CHECK(store.getString("solve199") == std::string(200, 's'));
        CHILD_CHECK(linesWith(log, "progress cannot be saved") == 1);

        std::filesystem::remove(filler);
        CHILD_CHECK(store.flush());
        CHILD_CHECK(linesWith(log, "the kept changes are saved") == 1);
        KeyValueStore other(path);
        CHILD_CHECK(other.getInteger("before") == 1);
        CHILD_CHECK(other.getString("solve0") == std::string(200, 's'));
        CHILD_CHECK(other.getString("solve199") == std::string(200, 's'));
        return 0;
    });
}

}  // namespace
