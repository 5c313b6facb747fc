/*
 * Runs the desktop side of host calls, which are addressed by class name, method name and JNI
 * signature, and checks which addresses reach an opener program. The fixture writes a real shell
 * script that records its arguments, and the backend starts it through the UrlOpener it was built
 * with. The script runs in its own process, so a test has to wait for its output file before
 * comparing. Tests that need no program give an opener path that does not exist.
 */
#include "engine/host/DesktopHostBackend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/host/UrlOpener.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::DesktopHostBackend;
using engine::HostValue;
using engine::UrlOpener;

constexpr const char* kActivity = "com/corvane/base/Activity";
constexpr const char* kOpenUrl = "openURL";
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";

// A stand-in for xdg-open that writes its argument count and arguments to a file.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        script_ = dir_ / "fake-open";
        // The script writes opened.tmp and then renames it, so the polling test sees `opened` only
        // once its text is complete. For one argument `u` the file holds "1\nu\n".
        std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \""
                               << (dir_ / "opened.tmp").string() << "\"\nmv \""
                               << (dir_ / "opened.tmp").string() << "\" \"" << (dir_ / "opened").string()
                               << "\"\n";
        fs::permissions(script_, fs::perms::owner_all);
    }

    // What the fake program was started with: the argument count, then one argument per line.
    std::string awaitOpened() {
        // Waits at most 2000 times 5 ms, about ten seconds. If the script never ran, the text
        // comes back empty and the comparison fails instead of hanging.
        for (int i = 0; i < 2000 && !fs::exists(dir_ / "opened"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::stringstream text;
        text << std::ifstream(dir_ / "opened").rdbuf();
        return text.str();
    }

    TemporaryDirectory directory_;
    // Initialised from directory_, so it must stay declared after it.
    const fs::path dir_ = directory_.path;
    fs::path script_;
};

TEST_F(FakeOpener, OpenUrlPassesTheUrlAsOneArgumentWithoutAShell) {
    DesktopHostBackend backend{UrlOpener(script_.string())};
    ASSERT_TRUE(backend.hasStaticMethod(kActivity, kOpenUrl, kStringToVoid));

    // In a shell the space would split this address and the other marks would run `touch`. Passed
    // straight to the program they are plain bytes.
    const std::string url = "https://example.com/a b?q=1&x=$(touch pwned);`touch pwned`|touch pwned";
    // A refused address and an opened one both answer none, so the return value cannot tell them
    // apart; the recorded file does.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "-https://x"}) {
        EXPECT_TRUE(backend.callStatic(kActivity, kOpenUrl, kStringToVoid, {refused}).isNone());
    }
    EXPECT_TRUE(backend.callStatic(kActivity, kOpenUrl, kStringToVoid, {HostValue::nullString()}).isNone());
    EXPECT_TRUE(backend.callStatic(kActivity, kOpenUrl, kStringToVoid, {url}).isNone());

    // Only the last call started the program, so the file holds its arguments alone.
    EXPECT_EQ(awaitOpened(), "1\n" + url + "\n");
    // A relative `touch pwned` would land in the working directory of the process, so that is
    // checked as well as the temporary folder.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(FakeOpener, OpenerReportsWhatItCouldNotStart) {
    EXPECT_TRUE(UrlOpener(script_.string()).open("http://example.com/"));
    // Lets the script finish its file before the fixture is torn down.
    awaitOpened();
    EXPECT_FALSE(UrlOpener((dir_ / "no-such-program").string()).open("http://example.com/"));
    EXPECT_FALSE(UrlOpener(script_.string()).open("ftp://example.com/"));
}

TEST(DesktopHostBackend, AnswersThePackageIdentifierItWasGiven) {
    constexpr const char* kAnswersText = "()Ljava/lang/String;";
    DesktopHostBackend withId{UrlOpener("/nonexistent/opener"), "com.corvane.pegloom"};
    ASSERT_TRUE(withId.hasStaticMethod(kActivity, "getBundleId", kAnswersText));
    EXPECT_EQ(withId.callStatic(kActivity, "getBundleId", kAnswersText, {}),
              HostValue("com.corvane.pegloom"));
    DesktopHostBackend without{UrlOpener("/nonexistent/opener")};
    // Without an identifier the method is reported as absent, so a caller can tell that from an
    // empty answer.
    EXPECT_FALSE(without.hasStaticMethod(kActivity, "getBundleId", kAnswersText));
}

TEST(UrlOpener, OnlyWebUrlsAreOpened) {
    struct Case {
        const char* url;
        bool web;
    };
    // The scheme matches in either case, needs both slashes and something after them, and must
    // start at the first character.
    for (const Case& c : {Case{"http://a", true}, Case{"HTTPS://a.b/c", true}, Case{"https://", false},
                          Case{"http:/a", false}, Case{" http://a", false}, Case{"", false},
                          Case{"file:///etc/passwd", false}, Case{"mailto:a@b", false}}) {
        EXPECT_EQ(UrlOpener::isWebUrl(c.url), c.web) << c.url;
    }
}

TEST(DesktopHostBackend, KnowsOnlyOpenUrlUntilMoreAreDefined) {
    DesktopHostBackend backend{UrlOpener("/nonexistent/opener")};
    EXPECT_FALSE(
        backend.hasStaticMethod(kActivity, "getBundleString", "(Ljava/lang/String;)Ljava/lang/String;"));
    // The signature is part of the look-up: the right name with another signature is unknown.
    EXPECT_FALSE(backend.hasStaticMethod(kActivity, kOpenUrl, "()V"));
    EXPECT_TRUE(backend.callStatic(kActivity, "getBundleBoolean", "(Ljava/lang/String;)Z", {"x"}).isNone());

    backend.define(
        kActivity, "getBundleBoolean", "(Ljava/lang/String;)Z",
        [](const std::vector<HostValue>& args) { return HostValue(args.at(0).asString() == "yes"); });
    ASSERT_TRUE(backend.hasStaticMethod(kActivity, "getBundleBoolean", "(Ljava/lang/String;)Z"));
    EXPECT_EQ(backend.callStatic(kActivity, "getBundleBoolean", "(Ljava/lang/String;)Z", {"yes"}),
              HostValue(true));
}

}  // namespace
