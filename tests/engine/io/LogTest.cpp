#include "engine/io/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/io/FileUtils.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

// The log file never grows past its limit: the full one moves to "<path>.1", replacing the older
// generation, and a new one starts; the newest lines are always in the file.
TEST(Log, TheLogFileStaysWithinItsLimitKeepingOneOlderGeneration) {
    TemporaryDirectory dir;
    const std::string path = dir.path + "pegloom.log";
    engine::setLogToStderr(false);
    ASSERT_TRUE(engine::setLogFile(path, 1000));
    engine::log("%s", std::string(5000, 'w').c_str());  // longer than the file: cut to fit
    for (int i = 0; i < 100; ++i) engine::log("line %03d of the game's log", i);  // 26 bytes each
    engine::setLogFile("", 0);
    engine::setLogToStderr(true);

    EXPECT_LE(fs::file_size(path), 1000u);
    EXPECT_LE(fs::file_size(path + ".1"), 1000u);
    EXPECT_FALSE(fs::exists(path + ".2"));
    const std::string newest = engine::FileUtils::shared().readText(path);
    EXPECT_NE(newest.find("line 099 of the game's log\n"), std::string::npos) << newest;
    EXPECT_NE(engine::FileUtils::shared().readText(path + ".1").find("line 0"), std::string::npos);
}

// A FIFO or a folder where the log file belongs is refused at once; the game goes on without it.
TEST(Log, ALogPathThatIsNotARegularFileIsRefusedWithoutWaiting) {
    TemporaryDirectory dir;
    const std::string fifo = dir.path + "fifo.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir.path + "folder.log");
    for (const std::string& path : {fifo, dir.path + "folder.log"}) {
        SCOPED_TRACE(path);
        std::atomic<bool> done{false};
        bool opened = true;
        std::thread opener([&] {
            opened = engine::setLogFile(path, 1000);
            done = true;
        });
        for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool inTime = done;
        if (!inTime) ::close(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));  // lets a blocked open go
        opener.join();
        EXPECT_TRUE(inTime) << "the open waited";
        EXPECT_FALSE(opened);
    }
    engine::setLogFile("", 0);
}

}  // namespace
