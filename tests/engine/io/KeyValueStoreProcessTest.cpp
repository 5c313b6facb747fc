// Stores used the way real players use them: several game processes on one data folder, and
// stores the user cannot write. The work runs in forked children, which report through their exit
// codes; a child run by root drops to an ordinary user, since file modes do not bind root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

constexpr uid_t kNobody = 65534;

// Forks `count` children that start `work(index)` together; the exit codes, in order.
std::vector<int> runTogether(int count, bool asOrdinaryUser, const std::function<int(int)>& work) {
    int gate[2];
    if (pipe(gate) != 0) return {};
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            alarm(60);  // never outlive a stuck test
            if (asOrdinaryUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
                _exit(100);
            char go;
            if (read(gate[0], &go, 1) != 0) _exit(101);  // released when the parent closes its end
            _exit(work(i));
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    std::vector<int> codes;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status));
    }
    return codes;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KeyValueStoreProcesses, TwoGamesOnOneFolderLoseNothingAndWaitForEachOther) {
    TemporaryDirectory dir;
    const std::string path = dir.path + "pegloom.sqlite";
    constexpr int kFrames = 150;
    std::vector<int> codes = runTogether(2, false, [&](int game) {
        LogCapture log;
        KeyValueStore store(path);
        // A frame's writes, committed at its end, as the director does.
        for (int frame = 0; frame < kFrames; ++frame) {
            store.setInteger("game" + std::to_string(game) + "-" + std::to_string(frame), frame);
            if (!store.flush()) return 1;
        }
        return log.lines.empty() ? 0 : 2;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    KeyValueStore store(path);
    for (int game = 0; game < 2; ++game)
        for (int frame = 0; frame < kFrames; ++frame)
            EXPECT_EQ(store.getInteger("game" + std::to_string(game) + "-" + std::to_string(frame), -1),
                      frame);
}

// A store the user may not write still shows the saved progress; the session's changes stay in
// memory and the file is left as it was.
TEST(KeyValueStoreProcesses, AStoreThatCannotBeWrittenIsReadAndLeftAlone) {
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
    };
    for (const Case& c : {Case{"read-only file", 0444, 0777}, Case{"read-only folder", 0644, 0555}}) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory dir;
        const std::string folder = dir.path + "data/";
        const std::string path = folder + "pegloom.sqlite";
        fs::create_directories(folder);
        {
            KeyValueStore saved(path);
            saved.setInteger("SAVE_PUZZLE_0_3", 3);
            saved.setString("name", "player");
        }
        const std::string before = contents(path);
        chmod(dir.path.c_str(), 0755);
        chmod(path.c_str(), c.fileMode);
        chmod(folder.c_str(), c.folderMode);
        std::vector<int> codes = runTogether(1, true, [&](int) {
            LogCapture log;
            KeyValueStore store(path);
            if (!store.isReadOnly()) return 1;
            if (store.getInteger("SAVE_PUZZLE_0_3") != 3 || store.getString("name") != "player") return 2;
            store.setInteger("SAVE_PUZZLE_0_3", 4);
            if (!store.flush() || store.getInteger("SAVE_PUZZLE_0_3") != 4) return 3;
            bool saidOnce =
                log.lines.size() == 1 && log.lines[0].find("cannot be written") != std::string::npos;
            return saidOnce ? 0 : 4;
        });
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(codes, std::vector<int>{0});
        EXPECT_EQ(contents(path), before);
    }
}

}  // namespace
