// The real game in a window (SDL's off-screen driver), ended as a desktop session ends: by
// SIGTERM, which SDL turns into a quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/PegloomProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readWholeFile;

// The log goes to a file in the data folder, not to the terminal; the store is closed at the end.
TEST(DesktopGame, LogsToItsFileAndClosesTheStoreWhenQuit) {
    const char* binary = std::getenv("PEGLOOM_BINARY");
    ASSERT_TRUE(binary) << "run through ctest";
    TemporaryDirectory data, streams;
    const std::string command =
        std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -s TERM 6 '") + binary +
        "' --data '" + data.path + "' >'" + streams.path + "out' 2>'" + streams.path + "err'";
    std::system(command.c_str());
    const std::string err = readWholeFile(streams.path + "err");
    if (err.find("pegloom: no ") != std::string::npos) GTEST_SKIP() << "no window here: " << err;

    const std::string log = readWholeFile(data.path + "pegloom.log");
    EXPECT_NE(log.find("Puzzle i:0, j:0, status:0\n"), std::string::npos) << log;
    EXPECT_EQ(err.find("Puzzle i:"), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(data.path + "pegloom.sqlite"));
    EXPECT_FALSE(fs::exists(data.path + "pegloom.sqlite-wal"));
}

// A machine without a sound card: ALSA is told to use a card that is not there. The terminal
// stays clean; the log says once that the game plays silently.
TEST(DesktopGame, WithoutASoundCardTheTerminalStaysCleanAndTheLogSaysSoOnce) {
    const char* binary = std::getenv("PEGLOOM_BINARY");
    ASSERT_TRUE(binary) << "run through ctest";
    TemporaryDirectory data, streams;
    const std::string command =
        std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CARD=97 timeout -s TERM 4 '") +
        binary + "' --data '" + data.path + "' >'" + streams.path + "out' 2>'" + streams.path + "err'";
    std::system(command.c_str());
    const std::string err = readWholeFile(streams.path + "err");
    if (err.find("pegloom: no ") != std::string::npos) GTEST_SKIP() << "no window here: " << err;
    // Only ALSA's lines are the game's to keep off (under the sanitizers ALSA's own leak of its
    // configuration, when no card is found, is reported at the end; that is not ours to mend).
    EXPECT_EQ(err.find("ALSA"), std::string::npos) << err;
    const std::string log = readWholeFile(data.path + "pegloom.log");
    const std::string line = "no sound device, so the game plays silently";
    const size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
}

}  // namespace
