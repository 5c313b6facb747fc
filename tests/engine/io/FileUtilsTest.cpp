#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "tests/support/LogCapture.h"
#include "tests/support/PendingAssets.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

void writeText(const std::string& path, const std::string& text) {
    // An ofstream does not create missing folders, so the parents are made first.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Sets (or, with nullopt, unsets) an environment variable and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The value is copied at once, since a later setenv or unsetenv may invalidate the pointer
        // that getenv gave.
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_); }

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Holds the caller's pointer, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class FileUtilsTest : public testing::Test {
protected:
    void TearDown() override {
        // The shared instance outlives the test, so a delivery or root left here would leak into
        // the next one.
        files.setDelivery(nullptr);
        files.setAssetRoots({});
        files.setWritablePath("");
    }
    FileUtils& files = FileUtils::shared();
    TemporaryDirectory dir;
};

TEST_F(FileUtilsTest, RelativePathsResolveAgainstTheRootsInOrder) {
    writeText(dir.path + "first/both.txt", "from first");
    writeText(dir.path + "second/both.txt", "from second");
    writeText(dir.path + "second/pic/only.txt", "only second");
    fs::create_directories(dir.path + "first/pic/folder");
    // One root is given without a trailing slash and the other with one; both forms must work.
    files.setAssetRoots({dir.path + "first"});
    files.addAssetRoot(dir.path + "second/");
    ASSERT_EQ(files.assetRoots().size(), 2u);

    EXPECT_EQ(files.readText("both.txt"), "from first");
    EXPECT_EQ(files.fullPath("pic/only.txt"), dir.path + "second/pic/only.txt");
    EXPECT_EQ(files.readText("pic/only.txt"), "only second");
    // Directories and missing files are not found.
    for (const char* path : {"pic/folder", "pic", "missing.txt", ""}) {
        EXPECT_EQ(files.fullPath(path), "") << path;
        EXPECT_FALSE(files.exists(path)) << path;
    }
    std::vector<unsigned char> bytes{1, 2, 3};
    EXPECT_FALSE(files.readFile("missing.txt", bytes));
    // A failed read empties the caller's buffer, so old contents cannot pass for the file's.
    EXPECT_TRUE(bytes.empty());
    std::string text = "stale";
    EXPECT_FALSE(files.readText("missing.txt", text));
    EXPECT_EQ(text, "");
}

// A file still downloading is found (the catalogue counts it) but not yet arrived; reading it
// fails until the files are there.
TEST_F(FileUtilsTest, FilesOnTheirWayAreFoundButNotArrivedUntilTheyAre) {
    writeText(dir.path + "root/splash.jpg", "here");
    files.setAssetRoots({dir.path + "root"});
    EXPECT_TRUE(files.allArrived());
    EXPECT_TRUE(files.hasArrived("splash.jpg"));
    // With no delivery set, everything counts as arrived, yet a file that is not there still
    // answers false.
    EXPECT_FALSE(files.hasArrived("pic/later.pbm"));

    auto pending = std::make_shared<PendingAssets>();
    // The delivery lists full paths, so the look-up can answer a path under the root before the
    // file exists on disk.
    pending->files = {dir.path + "root/pic/later.pbm"};
    pending->sofar = {10, 40};
    files.setDelivery(pending);
    EXPECT_EQ(files.fullPath("pic/later.pbm"), dir.path + "root/pic/later.pbm");
    EXPECT_FALSE(files.hasArrived("pic/later.pbm"));
    EXPECT_EQ(files.readText("pic/later.pbm"), "");
    EXPECT_TRUE(files.hasArrived("splash.jpg"));
    // Neither on disk nor listed by the delivery, so it is simply missing.
    EXPECT_FALSE(files.exists("pic/other.pbm"));
    EXPECT_FALSE(files.allArrived());
    EXPECT_EQ(files.deliveryProgress().received, 10u);
    EXPECT_EQ(files.deliveryProgress().total, 40u);

    // The file is written before the delivery reports its arrival, so the claim is true by the
    // time it is asked about.
    writeText(dir.path + "root/pic/later.pbm", "arrived");
    pending->arrived = true;
    EXPECT_TRUE(files.allArrived());
    EXPECT_TRUE(files.hasArrived("pic/later.pbm"));
    EXPECT_EQ(files.readText("pic/later.pbm"), "arrived");
}

TEST_F(FileUtilsTest, TheTraceNamesTheAssetsReadBeforeTheFirstArrivalQuestion) {
    writeText(dir.path + "root/a.plist", "a");
    writeText(dir.path + "root/ui/b.png", "b");
    writeText(dir.path + "root/c.png", "c");
    writeText(dir.path + "outside.txt", "not an asset");
    files.setAssetRoots({dir.path + "root"});
    std::vector<std::string> traced;
    files.traceReadsUntilFirstArrivalQuestion([&](const std::string& path) { traced.push_back(path); });
    files.readText("a.plist");
    // Read by its full path, but traced by its name relative to the root, "ui/b.png".
    files.readText(files.fullPath("ui/b.png"));
    // A file outside the roots and a failed read both stay out of the trace.
    files.readText(dir.path + "outside.txt");
    files.readText("missing.png");
    EXPECT_TRUE(files.exists("c.png"));  // a look-up is not a read
    // This first arrival question ends the trace, so the read of c.png after it is not recorded.
    files.hasArrived("c.png");
    files.readText("c.png");
    EXPECT_EQ(traced, (std::vector<std::string>{"a.plist", "ui/b.png"}));
}

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyAre) {
    // The length is given because the zero byte would otherwise end the text after "a".
    writeText(dir.path + "outside/data.bin", std::string("a\0b\xff", 4));
    // Has the same file name under the root, so a look-up that ignored the absolute path would
    // read this one.
    writeText(dir.path + "root/data.bin", "wrong one");
    files.setAssetRoots({dir.path + "root"});
    std::string absolute = dir.path + "outside/data.bin";
    EXPECT_EQ(files.fullPath(absolute), absolute);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(files.readFile(absolute, bytes));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{'a', 0, 'b', 0xff}));
    EXPECT_FALSE(files.exists(dir.path + "root/nothing.bin"));
}

TEST_F(FileUtilsTest, WriteFileReplacesWholeOrNotAtAll) {
    std::string path = dir.path + "banner.jpg";
    ASSERT_TRUE(files.writeFile(path, std::string("\x89PNG\0", 5)));
    ASSERT_TRUE(files.writeFile(path, "second"));
    EXPECT_EQ(files.readText(path), "second");
    // Missing parent folders are not created here; the write fails instead.
    EXPECT_FALSE(files.writeFile(dir.path + "no/such/dir/file", "x"));
    // Only banner.jpg remains: neither the replacements nor the failed write left a temporary file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 1);
}

TEST_F(FileUtilsTest, WritablePathFollowsOverridesAndTheEnvironment) {
    using Env = std::optional<std::string>;
    // The override wins over PEGLOOM_DATA_DIR, then comes XDG_DATA_HOME, then HOME. The last two
    // get a pegloom folder added, while the first two are used as given. In the three variables
    // nullopt means unset and "" means set but empty.
    struct Case {
        const char* name;
        std::string override;
        Env dataDir, xdg, home;
        std::string expected;
    };
    const std::string d = dir.path;
    const Case cases[] = {
        {"HomeFallback", "", std::nullopt, std::nullopt, d + "home", d + "home/.local/share/pegloom/"},
        {"EmptyXdgIsUnset", "", std::nullopt, "", d + "home", d + "home/.local/share/pegloom/"},
        {"RelativeXdgIsIgnored", "", std::nullopt, "relative", d + "home", d + "home/.local/share/pegloom/"},
        {"Xdg", "", std::nullopt, d + "xdg", d + "home", d + "xdg/pegloom/"},
        {"EmptyDataDirIsUnset", "", "", d + "xdg/", d + "home", d + "xdg/pegloom/"},
        {"DataDir", "", d + "data", d + "xdg", d + "home", d + "data/"},
        {"OverrideWins", d + "cli/", d + "data", d + "xdg", d + "home", d + "cli/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guards live for one round, so each case starts from the original environment.
        ScopedEnv dataDir("PEGLOOM_DATA_DIR", c.dataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        files.setWritablePath(c.override);
        EXPECT_EQ(files.writablePath(), c.expected);
        // Asking for the path has also created the directory.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(FileUtilsTest, RelativeWritablePathIsMadeAbsolute) {
    files.setWritablePath("pegloom-relative-data");
    std::string path = files.writablePath();
    EXPECT_EQ(path, fs::current_path().string() + "/pegloom-relative-data/");
    // This folder was made in the working directory, outside the temporary one, so it is removed
    // by hand.
    fs::remove(path);
}

TEST_F(FileUtilsTest, UncreatableWritableDirectoryLogsOnce) {
    // A regular file stands where a parent folder is needed, so file/sub cannot be created. The
    // path is still answered, and the second call adds no log line.
    writeText(dir.path + "file", "in the way");
    files.setWritablePath(dir.path + "file/sub");
    LogCapture log;
    EXPECT_EQ(files.writablePath(), dir.path + "file/sub/");
    EXPECT_EQ(files.writablePath(), dir.path + "file/sub/");
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
