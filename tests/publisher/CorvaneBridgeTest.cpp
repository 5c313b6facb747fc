/*
 * Checks the calls that the game makes into its Android host, using a fake host that records
 * lookups and calls. A test provides a method under its class path, name and JNI signature, runs
 * the bridge function, and compares the recorded description or the copied answer. Plain outward
 * calls share one table, which is run once with the host method present and once without it. The
 * remaining tests cover answers coming back: how texts are cut to the caller's buffer, what counts
 * as a failure, and which steps are logged. resetHost() starts over with a host that has no
 * methods and an empty log.
 */
#include "publisher/CorvaneBridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/RuntimeConfig.h"
#include "publisher/FacebookHelper.h"
#include "publisher/PublisherAddresses.h"
#include "tests/publisher/RecordingHostFixture.h"

namespace {

using engine::HostValue;

constexpr const char* kActivity = "com/corvane/base/Activity";
constexpr const char* kBundleString = "(Ljava/lang/String;)Ljava/lang/String;";

class CorvaneBridgeTest : public ::testing::Test, public testing_support::RecordingHostFixture {
protected:
    // The fake host answers one value whatever the key.
    void provideBundle(HostValue value) {
        // Providing the same method again replaces its earlier answer, which lets the loops below
        // change the value without a reset.
        host_->provide(kActivity, "getBundleString", kBundleString, std::move(value));
    }
};

// One bridge call with the host method it must reach. classPath comes last because only the
// Facebook session rows replace its default; they name their class with dots, and the comparison
// is on the exact spelling.
struct OutwardCall {
    const char* label;
    std::function<void()> run;
    const char* method;
    const char* signature;
    std::string arguments;
    const char* classPath = kActivity;

    // Builds the text under which the fake host records a call, for example
    // "com/corvane/base/Activity.cancelLocalNotification(I)V 1". Texts appear in quotes, a null
    // text as a bare null, and a call without arguments has no trailing space.
    std::string described() const {
        return std::string(classPath) + "." + method + signature + (arguments.empty() ? "" : " " + arguments);
    }
};

// The rows are built once and shared by the two tests that follow, so a new outward call added
// here is checked with and without its host method. Bridge and host names are not always the same:
// share_google() reaches the two-text "share", getMultiplayerInvitationList() reaches
// "getMultiplayerWaitingRoom", and cancelAllLocalNotificaion() reaches
// "cancelAllLocalNotification". A null URL is passed on as null, a null event value selects the
// one-text logEvent, and a number is sent as text.
const std::vector<OutwardCall>& outwardCalls() {
    static const std::vector<OutwardCall> calls = {
        {"openURL", [] { Corvane::openURL("https://a.example/b c"); }, "openURL", "(Ljava/lang/String;)V",
         "\"https://a.example/b c\""},
        {"openURL null", [] { Corvane::openURL(nullptr); }, "openURL", "(Ljava/lang/String;)V", "null"},
        {"moreGames", [] { Corvane::moreGames(); }, "openURL", "(Ljava/lang/String;)V",
         "\"https://play.google.com/store/search?q=pub:Corvane%20Games&c=apps\""},
        {"loginFacebook", [] { Corvane::loginFacebook(); }, "loginFacebook", "()V", ""},
        {"share_facebook", [] { Corvane::share_facebook("I solved it", "https://x.example"); },
         "share_facebook", "(Ljava/lang/String;Ljava/lang/String;)V",
         "\"I solved it\" \"https://x.example\""},
        {"share_google", [] { Corvane::share_google("text", "url"); }, "share",
         "(Ljava/lang/String;Ljava/lang/String;)V", "\"text\" \"url\""},
        {"share", [] { Corvane::share(); }, "share", "()V", ""},
        {"connectGoogle", [] { Corvane::connectGoogle(); }, "connectGoogle", "()V", ""},
        {"showAchievement", [] { Corvane::showAchievement(); }, "showAchievement", "()V", ""},
        {"unlockAchievement", [] { Corvane::unlockAchievement("first_solve"); }, "unlockAchievement",
         "(Ljava/lang/String;)V", "\"first_solve\""},
        {"showFullScreenAds", [] { Corvane::showFullScreenAds(); }, "showFullScreenAds", "()V", ""},
        {"showAdmobBannerAds", [] { Corvane::showAdmobBannerAds(); }, "showAdmobBannerAds", "()V", ""},
        {"showCBAds", [] { Corvane::showCBAds(); }, "showCBAds", "()V", ""},
        {"logEvent two texts", [] { Corvane::logEvent("level", "3"); }, "logEvent",
         "(Ljava/lang/String;Ljava/lang/String;)V", "\"level\" \"3\""},
        {"logEvent null value", [] { Corvane::logEvent("level", static_cast<const char*>(nullptr)); },
         "logEvent", "(Ljava/lang/String;)V", "\"level\""},
        {"logEvent number", [] { Corvane::logEvent("score", -42); }, "logEvent",
         "(Ljava/lang/String;Ljava/lang/String;)V", "\"score\" \"-42\""},
        {"logEvent name", [] { Corvane::logEvent("start"); }, "logEvent", "(Ljava/lang/String;)V",
         "\"start\""},
        {"showLocalNotification", [] { Corvane::showLocalNotification("ภาพใหม่", 1, 3600); },
         "showLocalNotification", "(Ljava/lang/String;II)V", "\"ภาพใหม่\" 1 3600"},
        {"showLocalNotification string",
         [] { Corvane::showLocalNotification(std::string("come back"), -2, 0); }, "showLocalNotification",
         "(Ljava/lang/String;II)V", "\"come back\" -2 0"},
        {"cancelLocalNotification", [] { Corvane::cancelLocalNotification(1); }, "cancelLocalNotification",
         "(I)V", "1"},
        {"cancelAllLocalNotificaion", [] { Corvane::cancelAllLocalNotificaion(); },
         "cancelAllLocalNotification", "()V", ""},
        {"setPushLanguage", [] { Corvane::setPushLanguage("th"); }, "setPushLanguage",
         "(Ljava/lang/String;)V", "\"th\""},
        {"poll", [] { Corvane::poll(); }, "poll", "()V", ""},
        {"getPoll", [] { Corvane::getPoll(); }, "getPoll", "()V", ""},
        {"getMultiplayerMatch", [] { Corvane::getMultiplayerMatch(2, 4, true); }, "getMultiplayerMatch",
         "(IIZ)V", "2 4 true"},
        {"getMultiplayerInvitationList", [] { Corvane::getMultiplayerInvitationList(); },
         "getMultiplayerWaitingRoom", "()V", ""},
        {"leaveMultiplayerRoom", [] { Corvane::leaveMultiplayerRoom(); }, "leaveMultiplayerRoom", "()V", ""},
        {"sendMultiplayerMessage", [] { Corvane::sendMultiplayerMessage("ready"); }, "sendMultiplayerMessage",
         "(Ljava/lang/String;)V", "\"ready\""},
        {"openFBSession true", [] { FacebookHelper::sharedHelper()->openFBSession(true); }, "openFBSession",
         "(Z)V", "true", "com.corvane.facebook.FacebookHelper"},
        {"openFBSession false", [] { FacebookHelper::sharedHelper()->openFBSession(false); }, "openFBSession",
         "(Z)V", "false", "com.corvane.facebook.FacebookHelper"},
    };
    return calls;
}

TEST_F(CorvaneBridgeTest, EveryCallReachesItsHostMethodWithItsArguments) {
    // The moreGames row expects the default link, so the override must be gone before
    // publisherAddresses() reads the environment.
    unsetenv("PEGLOOM_MORE_GAMES_URL");
    Corvane::PublisherAddresses::use(RuntimeConfig::publisherAddresses());
    for (const OutwardCall& call : outwardCalls()) {
        SCOPED_TRACE(call.label);
        // Records of the previous row would otherwise add to calls(), which is compared as a
        // whole.
        resetHost();
        // Provided without an answer, since the functions in the table return nothing to the game.
        host_->provide(call.classPath, call.method, call.signature);
        call.run();
        // Comparing the whole list also catches a second call or one to another method.
        EXPECT_EQ(calls(), std::vector<std::string>{call.described()});
    }
}

TEST_F(CorvaneBridgeTest, AMissingMethodIsLookedUpAndNotCalled) {
    for (const OutwardCall& call : outwardCalls()) {
        SCOPED_TRACE(call.label);
        resetHost();
        // The same name under another signature is another method.
        host_->provide(call.classPath, call.method, "(J)V");
        call.run();
        // Exactly one lookup is expected: the bridge neither retries nor falls back to another
        // signature.
        EXPECT_EQ(host_->lookups(),
                  std::vector<std::string>{std::string(call.classPath) + "." + call.method + call.signature});
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(CorvaneBridgeTest, MoreGamesLinkCanBeOverriddenFromTheEnvironment) {
    host_->provide(kActivity, "openURL", "(Ljava/lang/String;)V");
    // Set before publisherAddresses() is called, because moreGames() uses the addresses handed to
    // use() and does not look at the environment itself.
    setenv("PEGLOOM_MORE_GAMES_URL", "https://store.example/dev?id=7", 1);
    Corvane::PublisherAddresses::use(RuntimeConfig::publisherAddresses());
    Corvane::moreGames();
    // The environment belongs to the whole process, so the variable is removed before later tests
    // can see it.
    unsetenv("PEGLOOM_MORE_GAMES_URL");
    EXPECT_EQ(
        calls(),
        std::vector<std::string>{
            "com/corvane/base/Activity.openURL(Ljava/lang/String;)V \"https://store.example/dev?id=7\""});
}

TEST_F(CorvaneBridgeTest, SetPushLanguageLogsTheLanguage) {
    // No host method is provided here, so the line is written whether or not the host can take the
    // language.
    Corvane::setPushLanguage("id");
    EXPECT_EQ(log_.lines, std::vector<std::string>{"Set remote push to id"});
}

TEST_F(CorvaneBridgeTest, FacebookTokenTellsNoTokenFromAnEmptyOneAndIsNeverLogged) {
    // Null stands for "no token": the host has no such method or, further down, answers a null
    // string. An empty token is a real answer and comes back as "".
    EXPECT_EQ(Corvane::getFacebookToken(), nullptr);

    // 4012 characters, to show that a token is returned at full length and not cut like the bundle
    // texts. The word "secret" is the marker searched for in the log below.
    const std::string token = "EAAB-secret-" + std::string(4000, 'k');
    host_->provide(kActivity, "getFacebookToken", "()Ljava/lang/String;", token);
    const char* answer = Corvane::getFacebookToken();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer, token);

    host_->provide(kActivity, "getFacebookToken", "()Ljava/lang/String;", "");
    answer = Corvane::getFacebookToken();
    ASSERT_NE(answer, nullptr);
    EXPECT_STREQ(answer, "");

    host_->provide(kActivity, "getFacebookToken", "()Ljava/lang/String;", HostValue::nullString());
    EXPECT_EQ(Corvane::getFacebookToken(), nullptr);

    // Three calls for four requests: the first found no method and stopped after the lookup.
    EXPECT_EQ(calls(),
              std::vector<std::string>(3, "com/corvane/base/Activity.getFacebookToken()Ljava/lang/String;"));
    // Looks through the engine's complete log for a piece of the token, so a partly logged one is
    // found too.
    for (const std::string& line : engine::loggedLines())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(CorvaneBridgeTest, GetBundleStringLogsAroundTheLookupAndTheCall) {
    char value[Corvane::kBundleValueSize];
    provideBundle("ca-app-pub-1/2");
    EXPECT_TRUE(Corvane::getBundleString("AdMobId", value));
    EXPECT_STREQ(value, "ca-app-pub-1/2");
    // Step 1 is logged before the lookup, step 2 once the method is found and step 3 after the
    // call. The last line reached therefore tells where a lookup stopped; the trailing space
    // belongs to the text.
    EXPECT_EQ(log_.lines,
              (std::vector<std::string>{"Corvane-Base getBundleString 1 AdMobId ",
                                        "Corvane-Base getBundleString 2 AdMobId ", "getBundleString 3"}));
    EXPECT_EQ(
        calls(),
        std::vector<std::string>{
            "com/corvane/base/Activity.getBundleString(Ljava/lang/String;)Ljava/lang/String; \"AdMobId\""});

    resetHost();
    // Old content in the buffer shows that a failure empties it. A caller that ignores the result
    // then reads an empty string, not the previous value.
    std::strcpy(value, "stale");
    EXPECT_FALSE(Corvane::getBundleString("EventVersion", value));
    EXPECT_STREQ(value, "");
    EXPECT_EQ(log_.lines, std::vector<std::string>{"Corvane-Base getBundleString 1 EventVersion "});
}

// No answer, a null string, an empty string and a value of another type all end alike, with false
// and an emptied buffer. A caller cannot tell an absent key from an empty one, and numbers are not
// converted to text.
TEST_F(CorvaneBridgeTest, GetBundleStringFailsOnAnythingButANonEmptyText) {
    for (const HostValue& answer :
         {HostValue(), HostValue::nullString(), HostValue(""), HostValue(5), HostValue(true)}) {
        SCOPED_TRACE(answer.describe());
        provideBundle(answer);
        char value[Corvane::kBundleValueSize] = "stale";
        EXPECT_FALSE(Corvane::getBundleString("EventVersion", value));
        EXPECT_STREQ(value, "");
    }
}

TEST_F(CorvaneBridgeTest, BundleTextsAreCutToTheCallersBuffer) {
    struct Case {
        std::string answer;
        std::string kept;
    };
    // Seven bytes fit beside the terminator. In the third row the Thai character would occupy
    // bytes 6 to 8, so only "abcde" stays; in the fourth it ends exactly at byte 7 and is kept,
    // while the x is dropped.
    const Case cases[] = {
        {"1234567", "1234567"},           // exactly fits with its terminator
        {"12345678901", "1234567"},       // cut
        {"abcde\xE0\xB8\xA0x", "abcde"},  // a three-byte character that does not fit is left out whole
        {"abcd\xE0\xB8\xA0x", "abcd\xE0\xB8\xA0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The canary lies directly behind the buffer, with no padding between char arrays, so
        // writing even one byte too far changes a 'Z'.
        struct {
            char value[8];
            char canary[8];
        } guarded;
        std::memset(guarded.canary, 'Z', sizeof guarded.canary);
        provideBundle(c.answer);
        // No size is passed: the bridge takes it from the array type, which is how it knows about
        // the eight bytes. A plain pointer needs the explicit size used at the end of this test.
        EXPECT_TRUE(Corvane::getBundleString("AdMobId", guarded.value));
        EXPECT_EQ(std::string(guarded.value), c.kept);

        host_->provide(kActivity, "getBundleId", "()Ljava/lang/String;", c.answer);
        Corvane::getBundleId(guarded.value);
        EXPECT_EQ(std::string(guarded.value), c.kept);

        host_->provide(kActivity, "getAppID", "()Ljava/lang/String;", c.answer);
        Corvane::getAppID(guarded.value);
        EXPECT_EQ(std::string(guarded.value), c.kept);
        EXPECT_EQ(std::string(guarded.canary, sizeof guarded.canary), std::string(8, 'Z'));
    }

    // A zero-sized buffer is left alone.
    char untouched = 'u';
    provideBundle("value");
    // The result still reports that the host had a value, though there is no room even for a
    // terminator.
    EXPECT_TRUE(Corvane::getBundleString("AdMobId", &untouched, 0));
    EXPECT_EQ(untouched, 'u');
}

TEST_F(CorvaneBridgeTest, GetBundleBooleanIsTrueOnlyForATrueAnswer) {
    // Without a host method the answer is false, the same as for a key that is set to false.
    EXPECT_FALSE(Corvane::getBundleBoolean("Missing"));
    struct Case {
        HostValue answer;
        bool expected;
    };
    // Only a real boolean counts. The number 1 and the text "true" are not converted, so a setting
    // stored under the wrong type reads as false.
    for (const Case& c : {Case{true, true}, Case{false, false}, Case{1, false}, Case{"true", false},
                          Case{HostValue(), false}}) {
        SCOPED_TRACE(c.answer.describe());
        host_->provide(kActivity, "getBundleBoolean", "(Ljava/lang/String;)Z", c.answer);
        EXPECT_EQ(Corvane::getBundleBoolean("Sound"), c.expected);
    }
    EXPECT_EQ(host_->calls().back().describe(),
              "com/corvane/base/Activity.getBundleBoolean(Ljava/lang/String;)Z \"Sound\"");
}

// Both functions empty the buffer when the host lacks the method. They differ in the log:
// getBundleId() writes its first step before the lookup, while getAppID() writes nothing until it
// has an answer.
TEST_F(CorvaneBridgeTest, BundleIdAndAppIdLogTheirSteps) {
    char value[Corvane::kBundleValueSize] = "stale";
    Corvane::getBundleId(value);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(log_.lines, std::vector<std::string>{"getBundleId 1"});

    std::strcpy(value, "stale");
    // Cleared by hand so that the next check sees only what getAppID() logs.
    log_.lines.clear();
    Corvane::getAppID(value);
    EXPECT_STREQ(value, "");
    EXPECT_TRUE(log_.lines.empty());

    host_->provide(kActivity, "getBundleId", "()Ljava/lang/String;", "com.corvane.pegloom");
    host_->provide(kActivity, "getAppID", "()Ljava/lang/String;", "1234");
    log_.lines.clear();
    Corvane::getBundleId(value);
    EXPECT_STREQ(value, "com.corvane.pegloom");
    Corvane::getAppID(value);
    EXPECT_STREQ(value, "1234");
    // The first three lines come from getBundleId(); the fourth is written by getAppID(), which
    // uses the same text for its last step.
    EXPECT_EQ(log_.lines,
              (std::vector<std::string>{"getBundleId 1", "getBundleId 2", "getBundleId 3", "getBundleId 3"}));
}

// Each function reads its ad unit from the bundle and hands it to the host. The steps of
// getBundleString() therefore appear in the log between "step 1" and "step 2", and their order
// shows that the unit was known before the host call.
TEST_F(CorvaneBridgeTest, AdUnitsComeFromTheBundleAndTheStepsAreLogged) {
    struct Case {
        std::function<void()> run;
        const char* bundleKey;
        const char* method;
        const char* logName;
    };
    const Case cases[] = {
        {[] { Corvane::initFullScreenAds(); }, "AdMobFsId", "initFullScreenAds", "Full screen"},
        {[] { Corvane::initAdmobBannerAds(); }, "AdMobBannerId", "initAdmobBannerAds", "Banner screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const std::string name = c.logName;
        // Builds the numbered lines that getBundleString() writes for this row's key; captures by
        // reference, so it is only valid inside the loop body.
        auto bundle = [&](int step) {
            return "Corvane-Base getBundleString " + std::to_string(step) + " " + c.bundleKey + " ";
        };

        resetHost();
        provideBundle("ca-unit/9");
        host_->provide(kActivity, c.method, "(Ljava/lang/String;)V");
        c.run();
        EXPECT_EQ(log_.lines,
                  (std::vector<std::string>{name + " step 1", bundle(1), bundle(2), "getBundleString 3",
                                            name + " step 2 ca-unit/9", name + " Native Finished"}));
        // The last recorded call is the one to check, since reading the bundle has already added
        // one before it.
        EXPECT_EQ(calls().back(),
                  std::string(kActivity) + "." + c.method + "(Ljava/lang/String;)V \"ca-unit/9\"");

        // No bundle value and no host method: an empty unit, and the steps still finish.
        resetHost();
        c.run();
        // The bundle lookup stops after its first line. "step 2" then ends in a space because the
        // unit behind it is empty, and "Native Finished" is logged even though no host method was
        // called.
        EXPECT_EQ(log_.lines, (std::vector<std::string>{name + " step 1", bundle(1), name + " step 2 ",
                                                        name + " Native Finished"}));
        EXPECT_TRUE(calls().empty());
    }
}

}  // namespace
