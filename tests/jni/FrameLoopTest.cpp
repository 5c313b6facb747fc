// The Android frame loop as a phone drives it: the Java test host's GL-view stand-in calls the
// exported natives on the thread whose GL context is current (a pbuffer stands in for the window
// surface), and the real game launches, draws, takes touches and the back key, goes to the
// background and back, follows a new surface size and survives a new GL context. The host
// presents a frame only when the loop says one was drawn.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/android/AndroidFrameLoop.h"
#include "engine/platform/android/JniLocalRef.h"
#include "tests/jni/JavaVmFixture.h"
#include "tests/jni/PbufferContext.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::AndroidFrameLoop;
using engine::Director;

constexpr const char* kHost = "io/pegloom/engine/FrameLoop";
constexpr long long kSecond = 1000000000LL;
constexpr long long kRefresh120Hz = kSecond / 120;

constexpr unsigned kBlue = 0x0080ff;
constexpr unsigned kRed = 0xff0000;
constexpr unsigned kGreen = 0x00ff00;

// A still scene: a blue layer that records its touches and back keys, and a green square drawn
// from a texture of its own, so a new GL context has something to upload again.
class Recording : public engine::LayerColor {
public:
    static Recording* create() {
        auto* layer = engine::createAutoreleased<Recording>(engine::Color4B{0, 128, 255, 255});
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        return layer;
    }
    bool onTouchBegan(engine::Touch* touch) override { return note('b', touch); }
    void onTouchMoved(engine::Touch* touch) override { note('m', touch); }
    void onTouchEnded(engine::Touch* touch) override { note('e', touch); }
    void onTouchCancelled(engine::Touch* touch) override { note('c', touch); }
    void onBackKey() override { events += "k "; }

    std::string events;
    std::vector<engine::Vec2> at;

private:
    bool note(char what, engine::Touch* touch) {
        events += what + std::to_string(touch->getId()) + " ";
        at.push_back(touch->getLocation());
        return true;
    }
};

class FrameLoopTest : public testing_support::JavaVmFixture {
protected:
    void SetUp() override {
        JavaVmFixture::SetUp();
        std::string error;
        context_ = testing_support::PbufferContext::create(1280, 800, error);
        if (!context_) GTEST_SKIP() << "no GL context to stand in for the surface: " << error;
    }

    // What the host does when its surface is ready: start, then the size.
    void startOn(int width, int height) {
        surfaceCreated();
        host("surfaceChanged", "(II)V", width, height);
    }
    void surfaceCreated() {
        engine::JniLocalRef<jstring> assets(env(), env()->NewStringUTF(PEGLOOM_SOURCE_DIR "/assets"));
        engine::JniLocalRef<jstring> data(env(), env()->NewStringUTF(data_.path.c_str()));
        host("surfaceCreated", "(Ljava/lang/String;Ljava/lang/String;)V", assets.get(), data.get());
    }
    // Replaces the game's first screen by the still test scene; returns its layer.
    Recording* showStillScene() {
        engine::Scene* scene = engine::Scene::create();
        Recording* layer = Recording::create();
        scene->addChild(layer);
        green_ = engine::Texture2D::createWithPixels(
            2, 2, {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255});
        engine::Sprite* square = engine::Sprite::createWithTexture(green_.get());
        square->setScale(50);
        square->setPosition(engine::Vec2(100, 100));
        scene->addChild(square);
        Director::shared().replaceScene(scene);
        return layer;
    }

    // One display refresh; what the loop answered.
    int refresh(long long frameTimeNanos) {
        host("refresh", "(J)V", static_cast<jlong>(frameTimeNanos));
        return staticInt("lastFrame");
    }
    int presented() { return staticInt("presented"); }

    void host(const char* name, const char* signature, ...) {
        JNIEnv* e = env();
        engine::JniLocalRef<jclass> cls(e, e->FindClass(kHost));
        ASSERT_NE(cls.get(), nullptr);
        jmethodID method = e->GetStaticMethodID(cls.get(), name, signature);
        ASSERT_NE(method, nullptr) << name;
        va_list args;
        va_start(args, signature);
        e->CallStaticVoidMethodV(cls.get(), method, args);
        va_end(args);
        ASSERT_FALSE(e->ExceptionCheck()) << name;
    }
    int staticInt(const char* field) {
        JNIEnv* e = env();
        engine::JniLocalRef<jclass> cls(e, e->FindClass(kHost));
        return e->GetStaticIntField(cls.get(), e->GetStaticFieldID(cls.get(), field, "I"));
    }
    // The pointers of one touch event, as the host's arrays.
    void pointers(const char* name, std::vector<jint> ids, std::vector<jfloat> xs, std::vector<jfloat> ys) {
        JNIEnv* e = env();
        engine::JniLocalRef<jintArray> idArray(e, e->NewIntArray(static_cast<jsize>(ids.size())));
        engine::JniLocalRef<jfloatArray> xArray(e, e->NewFloatArray(static_cast<jsize>(xs.size())));
        engine::JniLocalRef<jfloatArray> yArray(e, e->NewFloatArray(static_cast<jsize>(ys.size())));
        e->SetIntArrayRegion(idArray.get(), 0, static_cast<jsize>(ids.size()), ids.data());
        e->SetFloatArrayRegion(xArray.get(), 0, static_cast<jsize>(xs.size()), xs.data());
        e->SetFloatArrayRegion(yArray.get(), 0, static_cast<jsize>(ys.size()), ys.data());
        host(name, "([I[F[F)V", idArray.get(), xArray.get(), yArray.get());
    }

    std::unique_ptr<testing_support::PbufferContext> context_;
    TemporaryDirectory data_;
    engine::RefPtr<engine::Texture2D> green_;
};

TEST_F(FrameLoopTest, TheFirstSurfaceLaunchesTheGameAndOnlyDrawnFramesArePresented) {
    surfaceCreated();
    EXPECT_EQ(refresh(0), 0) << "no size yet: nothing runs";
    EXPECT_FALSE(AndroidFrameLoop::shared().isLaunched());
    host("surfaceChanged", "(II)V", 1280, 800);
    ASSERT_TRUE(AndroidFrameLoop::shared().isLaunched());
    EXPECT_EQ(Director::shared().getWinSize(), engine::Size(1638, 1024)) << "the game's design resolution";
    ASSERT_NE(Director::shared().getRunningScene(), nullptr) << "the splash screen";

    Recording* layer = showStillScene();
    long long t = kSecond;
    EXPECT_EQ(refresh(t), 1);
    EXPECT_EQ(presented(), 1);
    EXPECT_EQ(context_->pixel(640, 200), kBlue);
    EXPECT_EQ(context_->pixel(62, 737), kGreen);

    // A 120 Hz display: every other refresh steps a frame, and a still frame presents nothing.
    const unsigned long framesBefore = Director::shared().getFrameCount();
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(refresh(t + i * kRefresh120Hz), 0) << i;
    EXPECT_EQ(Director::shared().getFrameCount() - framesBefore, 6u);
    EXPECT_EQ(presented(), 1);

    t += 12 * kRefresh120Hz;
    layer->setColor(engine::Color3B{255, 0, 0});
    EXPECT_EQ(refresh(t + 2 * kRefresh120Hz), 1);
    EXPECT_EQ(presented(), 2);
    EXPECT_EQ(context_->pixel(640, 200), kRed);
    EXPECT_FLOAT_EQ(Director::shared().getDeltaTime(), 1.0f / 60);
}

TEST_F(FrameLoopTest, TouchesAndTheBackKeyReachTheRunningScene) {
    startOn(1280, 800);
    Recording* layer = showStillScene();
    long long t = kSecond;
    refresh(t);

    host("pointerDown", "(IFF)V", 0, 640.0, 400.0);
    host("pointerDown", "(IFF)V", 1, 100.0, 100.0);
    refresh(t += kSecond / 60);
    pointers("pointersMoved", {0, 1}, {650, 110}, {400, 100});
    pointers("pointersMoved", {0, 1}, {660}, {410, 110});  // arrays that disagree: the shortest counts
    host("pointerUp", "(IFF)V", 1, 110.0, 100.0);
    pointers("cancelled", {0}, {660}, {410});
    host("backPressed", "()V");
    refresh(t += kSecond / 60);

    EXPECT_EQ(layer->events, "b0 b1 m0 m1 m0 e1 c0 k ");
    ASSERT_GE(layer->at.size(), 2u);
    // Pixels to design units (1024 / 800), y turned upward.
    EXPECT_FLOAT_EQ(layer->at[0].x, 819.2f);
    EXPECT_FLOAT_EQ(layer->at[0].y, 512);
    EXPECT_FLOAT_EQ(layer->at[1].x, 128);
    EXPECT_FLOAT_EQ(layer->at[1].y, 896);
}

TEST_F(FrameLoopTest, PauseResumeANewSizeANewContextAndTheEnd) {
    startOn(1280, 800);
    showStillScene();
    long long t = kSecond;
    EXPECT_EQ(refresh(t), 1);

    engine::KeyValueStore::shared().setInteger("before_pause", 7);
    host("onPause", "()V");
    EXPECT_FALSE(Director::shared().isAnimating()) << "the game went to the background";
    {
        // The process may be killed in the background: the main file alone holds what was written.
        TemporaryDirectory copy;
        std::filesystem::copy_file(data_.path + "pegloom.sqlite", copy.path + "pegloom.sqlite");
        EXPECT_EQ(engine::KeyValueStore(copy.path + "pegloom.sqlite").getInteger("before_pause", -1), 7);
    }
    const unsigned long frames = Director::shared().getFrameCount();
    EXPECT_EQ(refresh(t += kSecond), 0);
    EXPECT_EQ(Director::shared().getFrameCount(), frames) << "no frames while paused";

    takeCalls();
    host("onResume", "()V");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"cancelLocalNotification 1"}) << "through the bridge";
    EXPECT_EQ(refresh(t += 10 * kSecond), 1) << "the first frame back is drawn";
    EXPECT_FLOAT_EQ(Director::shared().getDeltaTime(), 0) << "the time away is not stepped";

    host("surfaceChanged", "(II)V", 1000, 800);
    EXPECT_EQ(Director::shared().getWinSize(), engine::Size(1280, 1024));
    EXPECT_EQ(refresh(t += kSecond / 60), 1);

    // The old context was lost: a new one, a new start, and the picture comes back whole.
    context_.reset();
    std::string error;
    context_ = testing_support::PbufferContext::create(1000, 800, error);
    ASSERT_TRUE(context_) << error;
    surfaceCreated();
    EXPECT_EQ(Director::shared().getWinSize(), engine::Size(1280, 1024));
    EXPECT_EQ(refresh(t += kSecond / 60), 1);
    EXPECT_EQ(context_->pixel(500, 200), kBlue);
    EXPECT_EQ(context_->pixel(78, 737), kGreen) << "the texture was uploaded again";

    Director::shared().end();
    EXPECT_EQ(refresh(t += kSecond / 60), 2);
    EXPECT_EQ(refresh(t += kSecond / 60), 2);
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
}

}  // namespace
