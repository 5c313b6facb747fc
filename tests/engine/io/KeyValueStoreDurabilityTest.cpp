// A child process writes to a store and is killed with SIGKILL; every value it had committed must
// be readable afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/io/KeyValueStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::KeyValueStore;

constexpr int kKeysPerRound = 100;

// Runs `work` in a forked child that reports progress through a pipe; the parent reads reports
// until `enough` says so, then kills the child at once, whatever it is doing.
class KilledChild {
public:
    using Report = std::function<void(int)>;

    KilledChild(const std::function<void(const Report&)>& work, const std::function<bool(int)>& enough) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            alarm(30);  // never outlive a parent that failed to kill us
            work([fd = fds[1]](int progress) {
                if (write(fd, &progress, sizeof progress) != sizeof progress) _exit(2);
            });
            _exit(0);
        }
        close(fds[1]);
        int progress;
        while (read(fds[0], &progress, sizeof progress) == sizeof progress) {
            last_ = progress;
            if (enough(progress)) break;
        }
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        close(fds[0]);
    }

    bool killed() const { return killed_; }
    int lastReport() const { return last_; }

private:
    pid_t pid_ = -1;
    int last_ = -1;
    bool killed_ = false;
};

TEST(KeyValueStoreDurability, CommittedValuesSurviveSigkill) {
    TemporaryDirectory dir;
    std::string path = dir.path + "pegloom.sqlite";

    // Killed right after a commit.
    KilledChild first(
        [&](const KilledChild::Report& report) {
            KeyValueStore store(path);
            store.setInteger("SAVE_PUZZLE_1_3", 17);
            store.setBool("unlocked", true);
            store.setString("leaderboard_displayname", "Ann");
            store.flush();
            report(1);
            pause();  // killed here, with the store still open
        },
        [](int) { return true; });
    ASSERT_TRUE(first.killed());
    ASSERT_EQ(first.lastReport(), 1);

    // Killed while it keeps rewriting a block of keys, one transaction per round.
    KilledChild second(
        [&](const KilledChild::Report& report) {
            KeyValueStore store(path);
            for (int round = 1;; ++round) {
                for (int i = 0; i < kKeysPerRound; ++i) store.setInteger("key" + std::to_string(i), round);
                store.setInteger("round", round);
                store.flush();
                report(round);
            }
        },
        [](int round) { return round >= 10; });
    ASSERT_TRUE(second.killed());
    ASSERT_GE(second.lastReport(), 10);

    LogCapture log;
    KeyValueStore store(path);
    EXPECT_EQ(store.getInteger("SAVE_PUZZLE_1_3"), 17);
    EXPECT_TRUE(store.getBool("unlocked"));
    EXPECT_EQ(store.getString("leaderboard_displayname"), "Ann");
    int round = store.getInteger("round");
    EXPECT_GE(round, second.lastReport());
    // Every round's keys were committed together: no half-written round.
    for (int i = 0; i < kKeysPerRound; ++i)
        EXPECT_EQ(store.getInteger("key" + std::to_string(i)), round) << i;
    EXPECT_TRUE(log.lines.empty());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

}  // namespace
