// ./run, the checkout's command that builds and starts the game, run in a stand-in checkout whose
// installer, cmake and game only record how they were called.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/PegloomProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

void writeScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

// Relative paths given to ./run mean the folder it was started in, not the checkout.
TEST(RunCommand, StartsTheGameInTheCallersFolder) {
    TemporaryDirectory checkout, stubs, caller;
    fs::copy_file(PEGLOOM_SOURCE_DIR "/run", checkout.path + "run");
    fs::create_directories(checkout.path + "tools");
    fs::create_directories(checkout.path + "build");
    writeScript(checkout.path + "tools/install-deps", "exit 0\n");
    writeScript(stubs.path + "cmake", "exit 0\n");
    const std::string record = stubs.path + "game.txt";
    writeScript(checkout.path + "build/pegloom", "pwd > '" + record + "'\necho \"$@\" >> '" + record + "'\n");

    const std::string command = "cd '" + caller.path + "' && PATH='" + stubs.path + ":'\"$PATH\" '" +
                                checkout.path + "run' --headless --script s.txt >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(testing_support::readWholeFile(record),
              fs::canonical(caller.path).string() + "\n--headless --script s.txt\n");
}

}  // namespace
