// The outward calls through a real Java VM: every call reaches the Java test host with its
// arguments, answers come back, missing methods and Java exceptions leave nothing pending, no
// local reference is left behind, and a thread the VM does not know is attached and detached.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/platform/android/JniLocalRef.h"
#include "publisher/AdBannerView.h"
#include "publisher/CorvaneBridge.h"
#include "publisher/FacebookHelper.h"
#include "tests/jni/JavaVmFixture.h"
#include "tests/support/PublisherAddress.h"

namespace {

using Lines = std::vector<std::string>;

// These tests call the bridge's C++ functions and compare the lines the Java host recorded with
// the calls expected. Taking the lines also clears them, so each comparison covers everything
// since the last take, in order. Most calls run inside a check that they gave back their local
// references and borrowed characters. Answers travel the other way, from the host into a buffer or
// a returned pointer, and the captured log shows what the bridge reported. The later tests cover
// failed calls, the banner's helper class and a foreign thread.
class JniBridgeTest : public testing_support::JavaVmFixture {
protected:
    // Sets the static field behind the host's token answer. A null pointer stores a Java null,
    // which the bridge must keep apart from an empty string.
    void setFacebookToken(const char* token) {
        JNIEnv* e = env();
        engine::JniLocalRef<jclass> activity(e, e->FindClass("com/corvane/base/Activity"));
        jfieldID field = e->GetStaticFieldID(activity.get(), "facebookToken", "Ljava/lang/String;");
        engine::JniLocalRef<jstring> value(e, token ? e->NewStringUTF(token) : nullptr);
        e->SetStaticObjectField(activity.get(), field, value.get());
    }
};

// One row of the table below. The expected lines are in order, and a call may need more than one:
// the ad set-up calls first ask the host for their unit id.
struct HostCall {
    const char* label;
    std::function<void()> run;
    Lines reached;
};

TEST_F(JniBridgeTest, EveryCallReachesTheJavaHostWithItsArguments) {
    // Must be set before the rows run, since the moreGames row expects exactly this address.
    testing_support::setPublisherAddress(&Corvane::PublisherAddresses::moreGames,
                                         "https://play.google.com/store/search?q=pub:Corvane%20Games&c=apps");
    // The Java method does not always share the C++ name: share_google arrives as share with two
    // texts, and getMultiplayerInvitationList as getMultiplayerWaitingRoom. Numbers given to
    // logEvent arrive as quoted text, and a null value drops the second argument altogether.
    const HostCall cases[] = {
        {"openURL", [] { Corvane::openURL("https://a.example/b c"); }, {"openURL \"https://a.example/b c\""}},
        {"openURL null", [] { Corvane::openURL(nullptr); }, {"openURL null"}},
        {"moreGames",
         [] { Corvane::moreGames(); },
         {"openURL \"https://play.google.com/store/search?q=pub:Corvane%20Games&c=apps\""}},
        {"loginFacebook", [] { Corvane::loginFacebook(); }, {"loginFacebook"}},
        {"share_facebook",
         [] { Corvane::share_facebook("I solved it", "https://x.example"); },
         {"share_facebook \"I solved it\" \"https://x.example\""}},
        {"share_google", [] { Corvane::share_google("text", "url"); }, {"share \"text\" \"url\""}},
        {"share", [] { Corvane::share(); }, {"share"}},
        {"connectGoogle", [] { Corvane::connectGoogle(); }, {"connectGoogle"}},
        {"unlockAchievement",
         [] { Corvane::unlockAchievement("first_solve"); },
         {"unlockAchievement \"first_solve\""}},
        {"showFullScreenAds", [] { Corvane::showFullScreenAds(); }, {"showFullScreenAds"}},
        {"initFullScreenAds",
         [] { Corvane::initFullScreenAds(); },
         {"getBundleString \"AdMobFsId\"", "initFullScreenAds \"ca-app-pub-full/2\""}},
        {"showAdmobBannerAds", [] { Corvane::showAdmobBannerAds(); }, {"showAdmobBannerAds"}},
        {"initAdmobBannerAds",
         [] { Corvane::initAdmobBannerAds(); },
         {"getBundleString \"AdMobBannerId\"", "initAdmobBannerAds \"\""}},
        {"showCBAds", [] { Corvane::showCBAds(); }, {"showCBAds"}},
        {"logEvent two texts", [] { Corvane::logEvent("level", "3"); }, {"logEvent \"level\" \"3\""}},
        {"logEvent null value",
         [] { Corvane::logEvent("level", static_cast<const char*>(nullptr)); },
         {"logEvent \"level\""}},
        {"logEvent number", [] { Corvane::logEvent("score", -42); }, {"logEvent \"score\" \"-42\""}},
        {"logEvent name", [] { Corvane::logEvent("start"); }, {"logEvent \"start\""}},
        {"showLocalNotification",
         [] { Corvane::showLocalNotification("\u0e20\u0e32\u0e1e \U0001F9E9", 1, 3600); },
         {"showLocalNotification \"\\u0e20\\u0e32\\u0e1e \\ud83e\\udde9\" 1 3600"}},
        {"malformed UTF-8",
         [] {
             // The literal is split because b is a hex digit and would otherwise be read as part
             // of the escape. The byte 0xff can't occur in UTF-8, so it must arrive as one
             // replacement character, U+FFFD, with the letters around it kept.
             Corvane::showLocalNotification(std::string("a\xff"
                                                        "b"),
                                            -2, 0);
         },
         {"showLocalNotification \"a\\ufffdb\" -2 0"}},
        {"cancelLocalNotification",
         [] { Corvane::cancelLocalNotification(1); },
         {"cancelLocalNotification 1"}},
        {"cancelAllLocalNotificaion",
         [] { Corvane::cancelAllLocalNotificaion(); },
         {"cancelAllLocalNotification"}},
        {"setPushLanguage", [] { Corvane::setPushLanguage("th"); }, {"setPushLanguage \"th\""}},
        {"getMultiplayerMatch",
         [] { Corvane::getMultiplayerMatch(2, 4, true); },
         {"getMultiplayerMatch 2 4 true"}},
        {"getMultiplayerInvitationList",
         [] { Corvane::getMultiplayerInvitationList(); },
         {"getMultiplayerWaitingRoom"}},
        {"leaveMultiplayerRoom", [] { Corvane::leaveMultiplayerRoom(); }, {"leaveMultiplayerRoom"}},
        {"sendMultiplayerMessage",
         [] { Corvane::sendMultiplayerMessage("ready"); },
         {"sendMultiplayerMessage \"ready\""}},
        {"openFBSession",
         [] { FacebookHelper::sharedHelper()->openFBSession(true); },
         {"openFBSession true"}},
        {"getBundleBoolean",
         [] { EXPECT_TRUE(Corvane::getBundleBoolean("Enabled")); },
         {"getBundleBoolean \"Enabled\""}},
        {"getBundleBoolean false",
         [] { EXPECT_FALSE(Corvane::getBundleBoolean("Sound")); },
         {"getBundleBoolean \"Sound\""}},
    };
    for (const HostCall& c : cases) {
        SCOPED_TRACE(c.label);
        // The default minimum of one local reference also makes a call fail that never touched
        // Java.
        expectGivesBackEverything(c.run);
        EXPECT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(takeCalls(), c.reached);
    }
}

TEST_F(JniBridgeTest, TextAnswersComeBackAsUtf8AndBounded) {
    char value[Corvane::kBundleValueSize];
    expectGivesBackEverything([&] { EXPECT_TRUE(Corvane::getBundleString("Thai", value)); });
    // The answer must be standard UTF-8, not the modified form JNI uses: the emoji takes 4 bytes
    // here, where the modified form would spend 3 on each half of its surrogate pair, 6 in all.
    EXPECT_STREQ(value, "\u0e20\u0e32\u0e1e \U0001F9E9");
    EXPECT_TRUE(Corvane::getBundleString("Long", value));
    // A long answer is cut to leave room for the terminator, and the call still returns true.
    EXPECT_EQ(std::string(value), std::string(Corvane::kBundleValueSize - 1, 'x'));
    // The host answers null for a key it does not know.
    EXPECT_FALSE(Corvane::getBundleString("Unknown", value));
    // The buffer still held the long answer, so this shows that a failed lookup clears it.
    EXPECT_STREQ(value, "");
    EXPECT_FALSE(Corvane::getBundleString("Empty", value));
    expectGivesBackEverything([&] { Corvane::getBundleId(value); });
    EXPECT_STREQ(value, "com.corvane.pegloom");
    // Failed lookups are listed too: they did reach the host.
    EXPECT_EQ(takeCalls(),
              (Lines{"getBundleString \"Thai\"", "getBundleString \"Long\"", "getBundleString \"Unknown\"",
                     "getBundleString \"Empty\"", "getBundleId"}));
}

TEST_F(JniBridgeTest, FacebookTokenIsReadFromTheHostAndNeverLogged) {
    const char* token = nullptr;
    expectGivesBackEverything([&] { token = Corvane::getFacebookToken(); });
    ASSERT_NE(token, nullptr);
    // The text is read after the call has released its Java string, so the pointer must lead to
    // memory that outlives the call.
    EXPECT_STREQ(token, "EAAB-token");

    setFacebookToken(nullptr);
    EXPECT_EQ(Corvane::getFacebookToken(), nullptr);
    setFacebookToken("");
    token = Corvane::getFacebookToken();
    ASSERT_NE(token, nullptr);
    EXPECT_STREQ(token, "");
    // Three calls, three lines: the token is fetched anew each time, which is why the changes to
    // the field showed at once.
    EXPECT_EQ(takeCalls(), Lines(3, "getFacebookToken"));
    // Searching for the first letters alone also catches a token that was logged only in part.
    for (const std::string& line : lines_) EXPECT_EQ(line.find("EAAB"), std::string::npos) << line;
}

TEST_F(JniBridgeTest, MissingMethodsAndJavaExceptionsLeaveNothingPending) {
    // Filled beforehand so that the check below can tell a cleared buffer from an untouched one.
    char value[Corvane::kBundleValueSize] = "stale";
    // showAchievement exists only with another signature; getAppID and getPoll not at all.
    expectGivesBackEverything([] { Corvane::showAchievement(); });
    EXPECT_FALSE(env()->ExceptionCheck());
    Corvane::getAppID(value);
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_STREQ(value, "");
    Corvane::getPoll();
    EXPECT_FALSE(env()->ExceptionCheck());
    // None of the three calls got as far as a Java method.
    EXPECT_TRUE(takeCalls().empty());

    // poll throws; the exception is cleared and the next call goes through.
    expectGivesBackEverything([] { Corvane::poll(); });
    EXPECT_FALSE(env()->ExceptionCheck());
    Corvane::share();
    // The host notes poll before it throws. Most JNI calls are not allowed while an exception is
    // pending, so share arriving after it shows the exception was cleared.
    EXPECT_EQ(takeCalls(), (Lines{"poll", "share"}));
    EXPECT_NE(
        std::find(lines_.begin(), lines_.end(), "JNI: com/corvane/base/Activity.poll()V threw an exception"),
        lines_.end());
    EXPECT_EQ(std::find(lines_.begin(), lines_.end(), "getBundleId 3"), lines_.end());
}

TEST_F(JniBridgeTest, AdBannerCallsGoToTheRegisteredHelperClass) {
    // Before the helper registers itself the calls are skipped, although its class could be
    // found by name.
    AdBannerView::create(1, "early");
    // Releases the early view now, so that any call made by its destruction would show up in the
    // check below as well.
    engine::ReleasePool::shared().drain();
    EXPECT_EQ(takeCalls(), Lines{});

    callStatic("com/quillfen/AdMobHelper", "register", "()V");
    engine::RefPtr<engine::Node> holder(engine::Node::create());
    // The holder belongs to no running scene, so it's entered by hand; a banner added to it then
    // enters too and tells the helper it has a parent.
    holder->onEnter();

    expectGivesBackEverything([&] { Corvane::showAds(holder.get(), 3, false); });
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    // The cast relies on the banner being the holder's only child, as just asserted. The holder
    // keeps it alive, so the pointer must not be used once the children are removed.
    auto* view = static_cast<AdBannerView*>(holder->getChildren()[0]);
    // The helper has no nativeUseLocation: skipped, and the view still keeps the location.
    view->useLocation(5);
    EXPECT_EQ(view->getUsedLocation(), 5);
    view->setVisible(false);
    holder->removeAllChildren();
    holder->onExit();
    // After this drain nothing holds the banner any more, so its nativeDelete must be recorded
    // before the lines are taken.
    engine::ReleasePool::shared().drain();

    // The list is exact, so it also shows that useLocation sent nothing. The hide, the loss of the
    // parent and the delete must come in that order.
    EXPECT_EQ(
        takeCalls(),
        (Lines{"getBundleString \"AdMobId\"", "Banner.nativeInit 0 \"ca-app-pub-banner/1\"",
               "Banner.nativeSetAlignment 0 -1", "Banner.nativeSetParent true", "Banner.nativeLoadAd",
               "Banner.nativeSetVisible false", "Banner.nativeSetParent false", "Banner.nativeDelete"}));
}

TEST_F(JniBridgeTest, AThreadTheVmDoesNotKnowIsAttachedForTheCallAndDetachedAfter) {
    callStatic("com/quillfen/AdMobHelper", "register", "()V");
    engine::RefPtr<AdBannerView> view(AdBannerView::create(1, "unit"));
    // Drops the lines from creating the view, leaving only what the worker causes.
    takeCalls();

    // Both start as JNI_OK, the opposite of what is expected, so the checks can't pass unless the
    // worker has set them.
    jint before = JNI_OK;
    jint after = JNI_OK;
    std::string javaThread;
    std::thread worker([&] {
        JNIEnv* unused = nullptr;
        // GetEnv only asks and never attaches, so it can look at the thread's state without
        // changing it.
        before = vm()->GetEnv(reinterpret_cast<void**>(&unused), JNI_VERSION_1_6);
        view->loadAd();
        Corvane::showCBAds();
        // A native thread has to be detached before it exits, so the bridge must have undone its
        // own attachment by now.
        after = vm()->GetEnv(reinterpret_cast<void**>(&unused), JNI_VERSION_1_6);
    });
    // The join comes before the checks, so the worker's results can be read without a lock.
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_EDETACHED);
    EXPECT_NE(lastThread(), "main");
    // Both ways out are covered: the view's call to the helper class and a plain call to the
    // activity.
    EXPECT_EQ(takeCalls(), (Lines{"Banner.nativeLoadAd", "showCBAds"}));

    // The main thread belongs to the VM and stays attached.
    Corvane::share();
    JNIEnv* mainEnv = nullptr;
    // The bridge may detach only a thread it attached itself; detaching this one would leave the
    // fixture's environment unusable.
    EXPECT_EQ(vm()->GetEnv(reinterpret_cast<void**>(&mainEnv), JNI_VERSION_1_6), JNI_OK);
    EXPECT_EQ(lastThread(), "main");
}

}  // namespace
