// The exported call-backs through a real Java VM: the host's native methods resolve to them, each
// logs its line and posts its notification with its object, and texts of any kind arrive intact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/core/Ref.h"
#include "engine/core/RefString.h"
#include "engine/platform/android/JniLocalRef.h"
#include "tests/jni/JavaVmFixture.h"

namespace {

// One notification as the observer saw it. The RefPtr keeps the object alive after posting ends,
// so the test can look at it later.
struct Post {
    std::string name;
    engine::RefPtr<engine::Ref> object;
};

class JniCallbacksTest : public testing_support::JavaVmFixture {
protected:
    // Records posts under this name in posts_. The callback receives only the object, so the name
    // is captured to tell several observers apart.
    void observe(const std::string& name) {
        engine::NotificationCenter::shared().addObserver(
            name, engine::Callback<void(engine::Ref*)>([this, name](engine::Ref* object) {
                posts_.push_back({name, object});
            }));
    }

    std::vector<Post> posts_;
};

TEST_F(JniCallbacksTest, EachCallBackLogsAndPostsItsNotification) {
    struct Case {
        const char* method;
        const char* notification;
        const char* logged;
    };
    const Case cases[] = {
        {"notifyLoginFacebook", "facebook_login", "JNI facebook logged in"},
        {"MultiplayerCallback", "multiplayer_callback", "Java_com_corvane_base_Activity_MultiplayerCallback"},
        {"MultiplayerConnectFailCallback", "multiplayer_ConnectFail",
         "Java_com_corvane_base_Activity_MultiplayerConnectFailCallback"},
        {"MultiplayerGameStart", "multiplayer_GameStart",
         "Java_com_corvane_base_Activity_MultiplayerGameStart"},
        {"MultiplayerGameDisconnect", "multiplayer_GameDisconnect",
         "Java_com_corvane_base_Activity_MultiplayerGameDisconnect"},
        {"MultiplayerGameEnd", "multiplayer_GameEnd", "Java_com_corvane_base_Activity_MultiplayerGameEnd"},
    };
    // All names are observed before the first call, so a call-back that also posted one of the
    // other names would give two entries and fail the size check.
    for (const Case& c : cases) observe(c.notification);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        posts_.clear();
        lines_.clear();
        callStatic("com/corvane/base/Activity", c.method, "()V");
        ASSERT_EQ(posts_.size(), 1u);
        EXPECT_EQ(posts_[0].name, c.notification);
        // These notifications carry no object.
        EXPECT_EQ(posts_[0].object, nullptr);
        // Compares the whole list, so an extra log line fails as well as a wrong one.
        EXPECT_EQ(lines_, std::vector<std::string>{c.logged});
    }
}

TEST_F(JniCallbacksTest, TextCallBacksPostAnyTextUnchanged) {
    observe("multiplayer_Ready");
    observe("FacebookHelper_getaccesstoken");
    // The UTF-16 units handed to Java and the UTF-8 bytes expected in the posted object.
    struct Text {
        std::u16string java;
        std::string posted;
    };
    // The row with a zero inside gives its length of 3 explicitly, or the literal would end after
    // the A. In the last row the hex escape stops at x, which is not a hex digit, and EF BF BD is
    // U+FFFD in UTF-8.
    const Text texts[] = {
        {u"ready", "ready"},
        {u"", ""},
        {u"\u0e20\u0e32\u0e1e \U0001F9E9", "\u0e20\u0e32\u0e1e \U0001F9E9"},
        {std::u16string(u"A\0B", 3), std::string("A\0B", 3)},
        {u"\xD800x", "\xEF\xBF\xBDx"},  // an unpaired surrogate becomes U+FFFD
    };
    for (const Text& text : texts) {
        SCOPED_TRACE(text.posted);
        posts_.clear();
        lines_.clear();
        // Made and deleted outside the measured work: its creation is not counted, but its
        // deletion would be.
        engine::JniLocalRef<jstring> message(env(), javaString(text.java));
        // Characters borrowed by the call-backs are counted here although Java calls them, because
        // callStatic enters Java through an entry that is not wrapped.
        expectGivesBackEverything(
            [&] {
                callStatic("com/corvane/base/Activity", "MultiplayerReceiveMessage", "(Ljava/lang/String;)V",
                           message.get());
                callStatic("com/corvane/facebook/FacebookHelper", "sendAccessToken", "(Ljava/lang/String;)V",
                           message.get());
            },
            0);
        ASSERT_EQ(posts_.size(), 2u);
        EXPECT_EQ(posts_[0].name, "multiplayer_Ready");
        EXPECT_EQ(posts_[1].name, "FacebookHelper_getaccesstoken");
        for (const Post& post : posts_) {
            // The cast gives null for an object of another type, so this checks the type before
            // the text is read.
            auto* posted = dynamic_cast<engine::RefString*>(post.object.get());
            ASSERT_NE(posted, nullptr);
            EXPECT_EQ(posted->getString(), text.posted);
            // The post's own reference is gone; only this observer's remains.
            EXPECT_EQ(posted->referenceCount(), 1u);
        }
        // The token is never logged.
        EXPECT_EQ(lines_,
                  std::vector<std::string>{"Java_com_corvane_base_Activity_MultiplayerReceiveMessage0"});
    }

    posts_.clear();
    // A null Java string still posts the notification, with a text object rather than a null one.
    callStatic("com/corvane/facebook/FacebookHelper", "sendAccessToken", "(Ljava/lang/String;)V", nullptr);
    ASSERT_EQ(posts_.size(), 1u);
    EXPECT_EQ(static_cast<engine::RefString*>(posts_[0].object.get())->getString(), "");
}

TEST_F(JniCallbacksTest, RegisteringTheAdHelperAgainGivesBackItsLocalReferences) {
    // The first registration also loads the helper's classes, whose JDK natives count too.
    callStatic("com/quillfen/AdMobHelper", "register", "()V");
    // The default minimum of 1 is already met by the class lookup in callStatic, so the check that
    // matters is that made and deleted agree.
    expectGivesBackEverything([this] { callStatic("com/quillfen/AdMobHelper", "register", "()V"); });
}

}  // namespace
