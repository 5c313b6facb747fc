/*
 * Checks how host calls are looked up, made and recorded, and how the values they carry behave.
 * Each fixture test installs a recording backend in the shared HostCalls, tells it which methods
 * exist, and then compares the calls or lookups it noted. A lookup that fails yields an empty
 * method, and a call to a missing method answers none without being recorded. The last two tests
 * run without the fixture, one with no backend and one on values alone.
 */
#include "engine/host/HostCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/host/RecordingHostBackend.h"

namespace {

using engine::HostCalls;
using engine::HostValue;
using engine::RecordingHostBackend;

constexpr const char* kActivity = "com/corvane/base/Activity";

class HostCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingHostBackend>();
        // The pointer is taken before ownership moves to the shared HostCalls, and it is used only
        // until TearDown removes the backend.
        host_ = backend.get();
        HostCalls::shared().setBackend(std::move(backend));
    }
    // HostCalls is shared by the whole process, so the backend is removed here to keep it out of
    // the next test.
    void TearDown() override { HostCalls::shared().setBackend(nullptr); }

    RecordingHostBackend* host_ = nullptr;
};

TEST_F(HostCallsTest, FoundMethodsAreCalledWithTheirArgumentsAndAnswer) {
    host_->provide(kActivity, "getBundleString", "(Ljava/lang/String;)Ljava/lang/String;", "ca-app-1");
    // With no answer given the method answers none, which suits its void signature.
    host_->provide(kActivity, "showLocalNotification", "(Ljava/lang/String;II)V");

    HostValue answer = HostCalls::shared().call(kActivity, "getBundleString",
                                                "(Ljava/lang/String;)Ljava/lang/String;", {"AdMobId"});
    EXPECT_EQ(answer, HostValue("ca-app-1"));

    engine::HostMethod notify =
        HostCalls::shared().find(kActivity, "showLocalNotification", "(Ljava/lang/String;II)V");
    ASSERT_TRUE(notify);
    EXPECT_TRUE(notify({"come back", 1, 3600}).isNone());

    ASSERT_EQ(host_->calls().size(), 2u);
    EXPECT_EQ(host_->calls()[0].describe(),
              "com/corvane/base/Activity.getBundleString(Ljava/lang/String;)Ljava/lang/String; \"AdMobId\"");
    EXPECT_EQ(host_->calls()[1].describe(),
              "com/corvane/base/Activity.showLocalNotification(Ljava/lang/String;II)V \"come back\" 1 3600");
}

TEST_F(HostCallsTest, MissingMethodsAreNotCalledAndAnswerNothing) {
    host_->provide(kActivity, "getFacebookToken", "()Ljava/lang/String;", "token");

    // The same name with another signature, or in another class, is another method.
    EXPECT_FALSE(HostCalls::shared().find(kActivity, "getFacebookToken", "()V"));
    EXPECT_FALSE(
        HostCalls::shared().find("com/corvane/base/Other", "getFacebookToken", "()Ljava/lang/String;"));
    EXPECT_TRUE(HostCalls::shared().call(kActivity, "loginFacebook", "()V").isNone());
    // A default-made HostMethod can be called with arguments and answers none, just as a method
    // that was not found does.
    EXPECT_TRUE(engine::HostMethod()({"ignored"}).isNone());
    EXPECT_TRUE(host_->calls().empty());
}

TEST_F(HostCallsTest, EveryCallLooksTheMethodUpAgain) {
    host_->provide(kActivity, "poll", "()V");
    HostCalls::shared().call(kActivity, "poll", "()V");
    HostCalls::shared().call(kActivity, "poll", "()V");
    // Two calls give two lookups, because no found method is kept between them.
    EXPECT_EQ(host_->lookups(), (std::vector<std::string>{"com/corvane/base/Activity.poll()V",
                                                          "com/corvane/base/Activity.poll()V"}));
    EXPECT_EQ(host_->calls().size(), 2u);
}

TEST(HostCallsWithoutBackend, EveryLookupFails) {
    // Set here because this test has no fixture and must not depend on what ran before.
    HostCalls::shared().setBackend(nullptr);
    EXPECT_FALSE(HostCalls::shared().find(kActivity, "openURL", "(Ljava/lang/String;)V"));
    EXPECT_TRUE(
        HostCalls::shared().call(kActivity, "openURL", "(Ljava/lang/String;)V", {"https://a"}).isNone());
}

TEST(HostValue, KindsAccessorsAndDescriptions) {
    struct Case {
        HostValue value;
        HostValue::Kind kind;
        bool asBool;
        int asInt;
        std::string asString;
        std::string described;
    };
    // Accessors do not convert between kinds: true gives 0 from asInt() and -7 gives false from
    // asBool(). The cast on nullptr picks the constructor for C strings, which must yield a null
    // string and not none.
    const Case cases[] = {
        {HostValue(), HostValue::Kind::None, false, 0, "", "none"},
        {HostValue(true), HostValue::Kind::Bool, true, 0, "", "true"},
        {HostValue(false), HostValue::Kind::Bool, false, 0, "", "false"},
        {HostValue(-7), HostValue::Kind::Int, false, -7, "", "-7"},
        {HostValue("text"), HostValue::Kind::String, false, 0, "text", "\"text\""},
        {HostValue(std::string()), HostValue::Kind::String, false, 0, "", "\"\""},
        {HostValue(static_cast<const char*>(nullptr)), HostValue::Kind::NullString, false, 0, "", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.described);
        EXPECT_EQ(c.value.kind(), c.kind);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asString(), c.asString);
        EXPECT_EQ(c.value.describe(), c.described);
    }
    // asString() gives an empty text for null, empty and none alike, so equality has to keep the
    // kinds apart.
    EXPECT_NE(HostValue::nullString(), HostValue(""));
    EXPECT_NE(HostValue::nullString(), HostValue());
    EXPECT_NE(HostValue(1), HostValue(true));
    EXPECT_TRUE(HostValue::nullString().isNullString());
}

}  // namespace
