// The Android frame loop's exported natives: static native methods of the host's
// io.pegloom.engine.FrameLoop, each forwarding to AndroidFrameLoop. The host calls every one of
// them on its GL thread, the thread whose GL context is current (docs/android.md).

#include <jni.h>

#include <vector>

#include "engine/platform/android/AndroidFrameLoop.h"
#include "engine/platform/android/JniStrings.h"

namespace {

// Whichever export runs first creates the loop; the others reach the same one.
engine::AndroidFrameLoop& loop() {
    return engine::AndroidFrameLoop::shared();
}

// The pointers of one touch event; arrays of different lengths give as many touches as the
// shortest, and a null array none.
struct Pointers {
    std::vector<int> ids;
    std::vector<float> xs;
    std::vector<float> ys;

    // Copies the Java arrays into vectors, so there are no array elements to release afterwards.
    Pointers(JNIEnv* env, jintArray idArray, jfloatArray xArray, jfloatArray yArray) {
        if (!idArray || !xArray || !yArray) return;
        // Each vector takes its own array's length, so no region copy below reads past its array.
        // The cut to the shortest length happens later, in AndroidFrameLoop::touches.
        ids.resize(static_cast<size_t>(env->GetArrayLength(idArray)));
        xs.resize(static_cast<size_t>(env->GetArrayLength(xArray)));
        ys.resize(static_cast<size_t>(env->GetArrayLength(yArray)));
        env->GetIntArrayRegion(idArray, 0, static_cast<jsize>(ids.size()), ids.data());
        env->GetFloatArrayRegion(xArray, 0, static_cast<jsize>(xs.size()), xs.data());
        env->GetFloatArrayRegion(yArray, 0, static_cast<jsize>(ys.size()), ys.data());
    }
};

}  // namespace

extern "C" {

// The VM finds these functions by name, built from package, class and method, so renaming either
// side alone breaks the link. A null string arrives as empty text, which for dataDir keeps the
// default writable path.
JNIEXPORT void JNICALL Java_io_pegloom_engine_FrameLoop_nativeStart(JNIEnv* env, jclass, jstring assetDir,
                                                                    jstring dataDir) {
    loop().start(engine::readJavaString(env, assetDir), engine::readJavaString(env, dataDir));
}

// May be called again with each new size; a width or height of zero or less changes nothing.
JNIEXPORT void JNICALL Java_io_pegloom_engine_FrameLoop_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                             jint height) {
    loop().surfaceChanged(width, height);
}

JNIEXPORT jint JNICALL Java_io_pegloom_engine_FrameLoop_nativeDrawFrame(JNIEnv*, jclass,
                                                                        jlong frameTimeNanos) {
    // The Frame value crosses as a plain number, so 0, 1 and 2 have to keep the meanings the Java
    // side expects.
    return loop().drawFrame(frameTimeNanos);
}

// One pointer per call, so no arrays are needed; touchesBegin wraps the values into one-element
// lists.
JNIEXPORT void JNICALL Java_io_pegloom_engine_FrameLoop_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                           jfloat y) {
    loop().touchesBegin(id, x, y);
}

JNIEXPORT void JNICALL Java_io_pegloom_engine_FrameLoop_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                          jfloatArray xs, jfloatArray ys) {
    // If one of the arrays is null, all three vectors are empty and the call queues nothing.
    Pointers pointers(env, ids, xs, ys);
    loop().touchesMove(pointers.ids, pointers.xs, pointers.ys);
}

JNIEXPORT void JNICALL Java_io_pegloom_engine_FrameLoop_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                         jfloat y) {
    loop().touchesEnd(id, x, y);
}

JNIEXPORT void JNICALL Java_io_pegloom_engine_FrameLoop_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                            jintArray ids, jfloatArray xs,
                                                                            jfloatArray ys) {
    // Taken as in nativeTouchesMove: a cancel can end several pointers in one call.
    Pointers pointers(env, ids, xs, ys);
    loop().touchesCancel(pointers.ids, pointers.xs, pointers.ys);
}

// Only queues the key, and drops it if the game has not launched.
JNIEXPORT void JNICALL Java_io_pegloom_engine_FrameLoop_nativeBackKey(JNIEnv*, jclass) {
    loop().backKey();
}

// Refreshes may keep coming while paused: drawFrame then answers kFrameKept.
JNIEXPORT void JNICALL Java_io_pegloom_engine_FrameLoop_nativePause(JNIEnv*, jclass) {
    loop().pause();
}

// Without an earlier pause this does nothing.
JNIEXPORT void JNICALL Java_io_pegloom_engine_FrameLoop_nativeResume(JNIEnv*, jclass) {
    loop().resume();
}

}  // extern "C"
