/*
 * Starts one Java VM for the whole process, swaps in a counting copy of its JNI function table,
 * and reads back what the Java host recorded. SetUpTestSuite creates the VM and then installs the
 * counters; SetUp resets the recorder and diverts the engine log into lines_, and TearDown ends
 * the diversion. The counts are process-wide and only grow, so expectGivesBackEverything compares
 * differences around a piece of work. A per-thread depth separates JNI calls made directly by
 * native code from those made inside a wrapped call.
 */
#include "tests/jni/JavaVmFixture.h"

#include <jvmti.h>

#include <atomic>
#include <cstdarg>

#include "engine/io/Log.h"
#include "engine/platform/android/JniLocalRef.h"

namespace testing_support {
namespace {

JavaVM* javaVm = nullptr;
JNIEnv* mainEnv = nullptr;

// --- counting wrappers around the JNI function table ---------------------------------------------
// Only what native code asks for directly is counted: JNI calls made by native methods the VM runs
// inside a call (class loading, the called Java method) belong to those methods' own frames, which
// free their references when they return.

const JNINativeInterface_* original = nullptr;
JNINativeInterface_ counted;
std::atomic<int> localMade{0};
std::atomic<int> localDeleted{0};
std::atomic<int> charsBorrowed{0};
std::atomic<int> charsReleased{0};
// Number of wrapped calls in progress on this thread. FindClass called by native code sees 0 and
// raises it to 1; a NewStringUTF made by a native method during that class loading sees 1 and is
// not counted. Being per thread, it is not disturbed by calls running elsewhere.
thread_local int depth = 0;

// Runs one JNI function; true in `outer` when native code called it directly.
template <typename F>
auto nested(F call, bool& outer) {
    // Must be read before the increment, or no call would ever look direct.
    outer = depth == 0;
    ++depth;
    auto result = call();
    --depth;
    return result;
}

// A JNI function that answers a new local reference.
template <typename F>
auto makingLocal(F call) {
    bool outer = false;
    auto ref = nested(call, outer);
    // A null answer made no reference, so a failed lookup adds nothing that would need a matching
    // delete.
    if (outer && ref) ++localMade;
    return ref;
}

// A JNI function that may run Java code but makes no reference.
template <typename F>
auto runningJava(F call) {
    bool outer = false;
    return nested(call, outer);
}

jclass JNICALL countedFindClass(JNIEnv* env, const char* name) {
    return makingLocal([&] { return original->FindClass(env, name); });
}
jobject JNICALL countedNewLocalRef(JNIEnv* env, jobject ref) {
    return makingLocal([&] { return original->NewLocalRef(env, ref); });
}
jstring JNICALL countedNewStringUTF(JNIEnv* env, const char* utf) {
    return makingLocal([&] { return original->NewStringUTF(env, utf); });
}
jclass JNICALL countedGetObjectClass(JNIEnv* env, jobject object) {
    return makingLocal([&] { return original->GetObjectClass(env, object); });
}
jobject JNICALL countedCallStaticObjectMethodA(JNIEnv* env, jclass cls, jmethodID method,
                                               const jvalue* args) {
    return makingLocal([&] { return original->CallStaticObjectMethodA(env, cls, method, args); });
}
jmethodID JNICALL countedGetStaticMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    // Looking up a static method can initialise the class and so run Java code, hence the raised
    // depth.
    return runningJava([&] { return original->GetStaticMethodID(env, cls, name, signature); });
}
void JNICALL countedCallStaticVoidMethodA(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args) {
    // nested() stores and returns the result of the call, so a void function has to answer a dummy
    // value.
    runningJava([&] {
        original->CallStaticVoidMethodA(env, cls, method, args);
        return 0;
    });
}
jboolean JNICALL countedCallStaticBooleanMethodA(JNIEnv* env, jclass cls, jmethodID method,
                                                 const jvalue* args) {
    return runningJava([&] { return original->CallStaticBooleanMethodA(env, cls, method, args); });
}
jint JNICALL countedCallStaticIntMethodA(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args) {
    return runningJava([&] { return original->CallStaticIntMethodA(env, cls, method, args); });
}
void JNICALL countedDeleteLocalRef(JNIEnv* env, jobject ref) {
    // Deleting null is legal and gives nothing back; counting it would hide a reference that was
    // really left behind.
    if (ref && depth == 0) ++localDeleted;
    original->DeleteLocalRef(env, ref);
}
const char* JNICALL countedGetStringUTFChars(JNIEnv* env, jstring text, jboolean* isCopy) {
    const char* chars = original->GetStringUTFChars(env, text, isCopy);
    if (chars && depth == 0) ++charsBorrowed;
    return chars;
}
void JNICALL countedReleaseStringUTFChars(JNIEnv* env, jstring text, const char* chars) {
    if (depth == 0) ++charsReleased;
    original->ReleaseStringUTFChars(env, text, chars);
}

void installCounters(JavaVM* vm) {
    jvmtiEnv* jvmti = nullptr;
    ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2), JNI_OK);
    jniNativeInterface* table = nullptr;
    ASSERT_EQ(jvmti->GetJNIFunctionTable(&table), JVMTI_ERROR_NONE);
    // The wrappers forward through this table for the rest of the process, so it must not be
    // deallocated.
    original = table;
    // Copying the whole table first keeps each entry that is not replaced below going straight to
    // the VM, uncounted.
    counted = *table;
    counted.FindClass = countedFindClass;
    counted.NewLocalRef = countedNewLocalRef;
    counted.NewStringUTF = countedNewStringUTF;
    counted.GetObjectClass = countedGetObjectClass;
    counted.CallStaticObjectMethodA = countedCallStaticObjectMethodA;
    counted.GetStaticMethodID = countedGetStaticMethodID;
    counted.CallStaticVoidMethodA = countedCallStaticVoidMethodA;
    counted.CallStaticBooleanMethodA = countedCallStaticBooleanMethodA;
    counted.CallStaticIntMethodA = countedCallStaticIntMethodA;
    counted.DeleteLocalRef = countedDeleteLocalRef;
    counted.GetStringUTFChars = countedGetStringUTFChars;
    counted.ReleaseStringUTFChars = countedReleaseStringUTFChars;
    // Takes effect in all current and future JNI environments, so threads attached later are
    // counted too.
    ASSERT_EQ(jvmti->SetJNIFunctionTable(&counted), JVMTI_ERROR_NONE);
}

}  // namespace

void JavaVmFixture::SetUpTestSuite() {
    // GoogleTest calls this once for each suite built on the fixture; later suites reuse the
    // running VM.
    if (javaVm) return;
    std::string classPath = std::string("-Djava.class.path=") + PEGLOOM_JNI_CLASSES;
    std::string libraryPath = std::string("-Djava.library.path=") + PEGLOOM_JNI_LIBRARY_DIR;
    std::string checks = "-Xcheck:jni";
    // The test process keeps its own handling of SIGINT, SIGTERM and SIGQUIT.
    std::string ownSignals = "-Xrs";
    // The options point into the strings above, which must stay alive until JNI_CreateJavaVM
    // returns.
    JavaVMOption options[] = {{classPath.data(), nullptr},
                              {libraryPath.data(), nullptr},
                              {checks.data(), nullptr},
                              {ownSignals.data(), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option the VM does not recognise makes creation fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    ASSERT_EQ(JNI_CreateJavaVM(&javaVm, reinterpret_cast<void**>(&mainEnv), &args), JNI_OK);
    installCounters(javaVm);
}

void JavaVmFixture::SetUp() {
    ASSERT_NE(javaVm, nullptr);
    // The recorder's first use loads the bridge library, whose JNI_OnLoad installs the JNI host.
    callStatic("pegloom/jnitest/Recorder", "reset", "()V");
    // Set after the reset call, so lines logged while the library loads stay out of lines_. The
    // sink captures this fixture, so TearDown has to remove it before the fixture is destroyed.
    engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

void JavaVmFixture::TearDown() {
    engine::setLogSink(nullptr);
    EXPECT_FALSE(env()->ExceptionCheck());
}

JavaVM* JavaVmFixture::vm() {
    return javaVm;
}

JNIEnv* JavaVmFixture::env() {
    // A JNIEnv is valid only on its own thread, so the helpers that use env() must run on the
    // thread that created the VM.
    return mainEnv;
}

std::vector<std::string> JavaVmFixture::takeCalls() {
    JNIEnv* e = env();
    engine::JniLocalRef<jclass> recorder(e, e->FindClass("pegloom/jnitest/Recorder"));
    jmethodID take = e->GetStaticMethodID(recorder.get(), "takeCalls", "()[Ljava/lang/String;");
    // This call goes through the V entry of the table, and the array elements through
    // GetObjectArrayElement; neither is counted. Keep takeCalls and lastThread out of work
    // measured by expectGivesBackEverything, where the deletes would outnumber the references
    // made.
    engine::JniLocalRef<jobjectArray> calls(
        e, static_cast<jobjectArray>(e->CallStaticObjectMethod(recorder.get(), take)));
    EXPECT_FALSE(e->ExceptionCheck());
    std::vector<std::string> lines;
    for (jsize i = 0; i < e->GetArrayLength(calls.get()); ++i) {
        engine::JniLocalRef<jstring> line(e, static_cast<jstring>(e->GetObjectArrayElement(calls.get(), i)));
        const char* chars = e->GetStringUTFChars(line.get(), nullptr);
        lines.emplace_back(chars);
        e->ReleaseStringUTFChars(line.get(), chars);
    }
    return lines;
}

std::string JavaVmFixture::lastThread() {
    JNIEnv* e = env();
    engine::JniLocalRef<jclass> recorder(e, e->FindClass("pegloom/jnitest/Recorder"));
    jmethodID last = e->GetStaticMethodID(recorder.get(), "lastThread", "()Ljava/lang/String;");
    engine::JniLocalRef<jstring> name(e,
                                      static_cast<jstring>(e->CallStaticObjectMethod(recorder.get(), last)));
    EXPECT_FALSE(e->ExceptionCheck());
    const char* chars = e->GetStringUTFChars(name.get(), nullptr);
    // Copied before the release, after which the characters may no longer be read.
    std::string copy = chars;
    e->ReleaseStringUTFChars(name.get(), chars);
    return copy;
}

// The assertions return from this method only, so the calling test carries on after a failure. A
// class or method that is not found also leaves its Java exception pending.
void JavaVmFixture::callStatic(const char* classPath, const char* name, const char* signature, ...) {
    JNIEnv* e = env();
    engine::JniLocalRef<jclass> cls(e, e->FindClass(classPath));
    ASSERT_NE(cls.get(), nullptr) << classPath;
    jmethodID method = e->GetStaticMethodID(cls.get(), name, signature);
    ASSERT_NE(method, nullptr) << name << signature;
    va_list args;
    va_start(args, signature);
    // The V entry is not wrapped, so depth stays 0 while the Java method runs. References made by
    // native methods it calls are therefore counted, which lets a test measure the exported
    // call-backs.
    e->CallStaticVoidMethodV(cls.get(), method, args);
    va_end(args);
    ASSERT_FALSE(e->ExceptionCheck()) << name;
}

jstring JavaVmFixture::javaString(const std::u16string& units) {
    // The explicit length lets embedded zeros and unpaired surrogates through. NewString is not
    // counted, so create and delete the result outside measured work.
    return env()->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

void JavaVmFixture::expectGivesBackEverything(const std::function<void()>& work, int atLeast) {
    const int made = localMade;
    const int deleted = localDeleted;
    const int borrowed = charsBorrowed;
    const int released = charsReleased;
    work();
    // Without a minimum, work that never reached JNI would pass as 0 made and 0 deleted.
    EXPECT_GE(localMade - made, atLeast);
    EXPECT_EQ(localMade - made, localDeleted - deleted) << "local references left behind";
    EXPECT_EQ(charsBorrowed - borrowed, charsReleased - released) << "string characters not released";
}

}  // namespace testing_support
