// The library's exported JNI entry points: JNI_OnLoad, which keeps the Java VM and installs the
// JNI host backend, and the call-backs the host invokes, each of which becomes a post on the
// notification centre on the calling thread (the host calls them on the engine's main thread).

#include <jni.h>

#include <memory>

#include "engine/core/NotificationCenter.h"
#include "engine/core/RefString.h"
#include "engine/host/HostCalls.h"
#include "engine/io/Log.h"
#include "engine/platform/android/JniHostBackend.h"
#include "engine/platform/android/JniLocalRef.h"
#include "engine/platform/android/JniStrings.h"

namespace {

// The class path under which the ad helper's class is registered; the game's ad banner view
// calls its static methods under the same path.
constexpr const char* kAdHelperClass = "com/quillfen/AdMobHelper";

void post(const char* name) {
    engine::NotificationCenter::shared().postNotification(name);
}

void postText(const char* name, JNIEnv* env, jstring text) {
    auto* object = new engine::RefString(engine::readJavaString(env, text));
    engine::NotificationCenter::shared().postNotification(name, object);
    object->release();
}

void logAndPost(const char* exportedName, const char* notification) {
    engine::log("%s", exportedName);
    post(notification);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::HostCalls::shared().setBackend(std::make_unique<engine::JniHostBackend>(vm));
    // The ad helper is the class that registers itself; a call before that is skipped.
    engine::JniHostBackend::requireRegistration(kAdHelperClass);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_corvane_base_Activity_notifyLoginFacebook(JNIEnv*, jclass) {
    engine::log("JNI facebook logged in");
    post("facebook_login");
}

JNIEXPORT void JNICALL Java_com_corvane_base_Activity_MultiplayerCallback(JNIEnv*, jclass) {
    logAndPost(__func__, "multiplayer_callback");
}

JNIEXPORT void JNICALL Java_com_corvane_base_Activity_MultiplayerConnectFailCallback(JNIEnv*, jclass) {
    logAndPost(__func__, "multiplayer_ConnectFail");
}

JNIEXPORT void JNICALL Java_com_corvane_base_Activity_MultiplayerGameStart(JNIEnv*, jclass) {
    logAndPost(__func__, "multiplayer_GameStart");
}

JNIEXPORT void JNICALL Java_com_corvane_base_Activity_MultiplayerGameDisconnect(JNIEnv*, jclass) {
    logAndPost(__func__, "multiplayer_GameDisconnect");
}

JNIEXPORT void JNICALL Java_com_corvane_base_Activity_MultiplayerGameEnd(JNIEnv*, jclass) {
    logAndPost(__func__, "multiplayer_GameEnd");
}

JNIEXPORT void JNICALL Java_com_corvane_base_Activity_MultiplayerReceiveMessage(JNIEnv* env, jclass,
                                                                                jstring message) {
    engine::log("Java_com_corvane_base_Activity_MultiplayerReceiveMessage0");
    postText("multiplayer_Ready", env, message);
}

// The token is posted, never logged.
JNIEXPORT void JNICALL Java_com_corvane_facebook_FacebookHelper_sendAccessToken(JNIEnv* env, jclass,
                                                                                jstring token) {
    postText("FacebookHelper_getaccesstoken", env, token);
}

// Called on an ad helper instance: its class receives every ad banner call from then on, and the
// helper is kept alive for as long as the process runs.
JNIEXPORT void JNICALL Java_com_quillfen_AdMobHelper_initJNI(JNIEnv* env, jobject caller, jobject helper) {
    engine::JniLocalRef<jclass> cls(env, env->GetObjectClass(caller));
    engine::JniHostBackend::registerClass(env, kAdHelperClass, cls.get());
    static jobject keptHelper = nullptr;
    if (keptHelper) env->DeleteGlobalRef(keptHelper);
    keptHelper = helper ? env->NewGlobalRef(helper) : nullptr;
}

}  // extern "C"
