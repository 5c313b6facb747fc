/*
 * Starts a program with posix_spawn, its standard streams redirected to files in a temporary
 * directory, waits for it to end and returns its exit code with the captured text. runPegloom only
 * looks up the binary and leaves the rest to runProgram. Because the streams are files and not
 * pipes, a child that prints a lot cannot block on a full pipe while the parent sits in waitpid.
 */
#include "tests/support/PegloomProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/TemporaryDirectory.h"

extern char** environ;

namespace testing_support {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ProcessResult runPegloom(const std::vector<std::string>& args, const std::string& workDirectory,
                         const std::string& input) {
    const char* binary = std::getenv("PEGLOOM_BINARY");
    EXPECT_TRUE(binary) << "PEGLOOM_BINARY is not set; run the test through ctest";
    // EXPECT_TRUE records the failure but does not leave the function, so the null pointer is
    // stopped here; the default result carries exit code -1.
    if (!binary) return {};
    return runProgram(binary, args, workDirectory, input);
}

ProcessResult runProgram(const char* binary, const std::vector<std::string>& args,
                         const std::string& workDirectory, const std::string& input) {
    // The streams live outside the working directory, so a test sees only what the run wrote there.
    TemporaryDirectory streams;
    const std::string in = streams.path + "in", out = streams.path + "out", err = streams.path + "err";
    std::ofstream(in, std::ios::binary) << input;

    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());
    // The pointers refer into the strings of argv, so argv has to be complete before this loop and
    // must stay unchanged until the spawn.
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, workDirectory.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << binary;
    if (spawned != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the run crashed";
    // An exit with 3 gives 3; a child ended by a signal gives -1, together with whatever had
    // reached the two files.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWholeFile(out), readWholeFile(err)};
}

}  // namespace testing_support
