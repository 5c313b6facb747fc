/*
 * Turns a class path, a method name and a signature text into a static Java call, and its answer
 * into a HostValue. The signature is parsed first, because it decides which argument kinds are
 * accepted and which JNI call is made. Then come the thread's environment, the class, taken from
 * the registered ones or looked up by name, and the method ID. The two tables of class paths are
 * shared by all backend objects in the process.
 */
#include "engine/platform/android/JniHostBackend.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/io/Log.h"
#include "engine/platform/android/JniLocalRef.h"
#include "engine/platform/android/JniStrings.h"
#include "engine/platform/android/JniThreadEnv.h"

namespace engine {
namespace {

// Void is valid as a result only; parseSignature refuses it as a parameter.
enum class JniType { Void, Boolean, Int, String };

// The parameter and result types of a method signature.
struct Signature {
    std::vector<JniType> parameters;
    JniType result = JniType::Void;
};

// Reads one type at `at` and moves `at` past it; on failure `at` stays put. Callers check first
// that `at` is inside the text.
bool parseType(const std::string& text, size_t& at, JniType& type) {
    static const std::string kString = "Ljava/lang/String;";
    if (text.compare(at, kString.size(), kString) == 0) {
        type = JniType::String;
        at += kString.size();
        return true;
    }
    switch (text[at]) {
        case 'V':
            type = JniType::Void;
            break;
        case 'Z':
            type = JniType::Boolean;
            break;
        case 'I':
            type = JniType::Int;
            break;
        default:
            return false;
    }
    ++at;
    return true;
}

bool parseSignature(const std::string& text, Signature& out) {
    if (text.empty() || text[0] != '(') return false;
    size_t at = 1;
    while (at < text.size() && text[at] != ')') {
        JniType type;
        if (!parseType(text, at, type) || type == JniType::Void) return false;
        out.parameters.push_back(type);
    }
    // Also catches a missing ')': "(I" leaves the loop with `at` 2, and 3 is past the end.
    if (++at >= text.size()) return false;
    return parseType(text, at, out.result) && at == text.size();
}

// Kinds must match exactly, as a jvalue is a union that carries no type and the VM would misread a
// wrong member. A None argument fits no parameter.
bool argumentsMatch(const Signature& signature, const std::vector<HostValue>& args) {
    if (args.size() != signature.parameters.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const HostValue::Kind kind = args[i].kind();
        bool matches = false;
        switch (signature.parameters[i]) {
            case JniType::Boolean:
                matches = kind == HostValue::Kind::Bool;
                break;
            case JniType::Int:
                matches = kind == HostValue::Kind::Int;
                break;
            case JniType::String:
                matches = kind == HostValue::Kind::String || kind == HostValue::Kind::NullString;
                break;
            case JniType::Void:
                break;
        }
        if (!matches) return false;
    }
    return true;
}

std::map<std::string, jclass>& registeredClasses() {
    static std::map<std::string, jclass> classes;
    return classes;
}

// Class paths reached through a registered class alone.
std::set<std::string>& registrationOnly() {
    static std::set<std::string> paths;
    return paths;
}

// A local reference to the class, or nullptr with the lookup's exception cleared.
jclass findClass(JNIEnv* env, const std::string& classPath) {
    auto registered = registeredClasses().find(classPath);
    if (registered != registeredClasses().end()) {
        // A fresh local reference lets the caller delete the result the same way in both cases,
        // leaving the global one alone.
        return static_cast<jclass>(env->NewLocalRef(registered->second));
    }
    if (registrationOnly().count(classPath)) return nullptr;
    std::string name = classPath;
    std::replace(name.begin(), name.end(), '.', '/');
    jclass found = env->FindClass(name.c_str());
    if (!found) env->ExceptionClear();
    return found;
}

// A null class, which findClass returns with no exception pending, passes through as a null
// method, so callers need to test only one result.
jmethodID findMethod(JNIEnv* env, jclass cls, const std::string& name, const std::string& signature) {
    if (!cls) return nullptr;
    jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
    if (!method) env->ExceptionClear();
    return method;
}

// Calls the method; a String result is handed back as a local reference in `text` so the caller
// can check for an exception before touching it.
HostValue invoke(JNIEnv* env, jclass cls, jmethodID method, JniType result, const jvalue* args,
                 jobject& text) {
    switch (result) {
        case JniType::Void:
            env->CallStaticVoidMethodA(cls, method, args);
            break;
        case JniType::Boolean:
            return HostValue(env->CallStaticBooleanMethodA(cls, method, args) == JNI_TRUE);
        case JniType::Int:
            return HostValue(static_cast<int>(env->CallStaticIntMethodA(cls, method, args)));
        case JniType::String:
            text = env->CallStaticObjectMethodA(cls, method, args);
            break;
    }
    return HostValue();
}

// Fills `values` from `args` (already checked against the signature); each text becomes a new
// local string owned by `strings`. False when the VM could not make a string.
bool toJavaArguments(JNIEnv* env, const std::vector<HostValue>& args, std::vector<jvalue>& values,
                     std::vector<JniLocalRef<jstring>>& strings) {
    strings.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        switch (args[i].kind()) {
            case HostValue::Kind::Bool:
                values[i].z = args[i].asBool() ? JNI_TRUE : JNI_FALSE;
                break;
            case HostValue::Kind::Int:
                values[i].i = args[i].asInt();
                break;
            case HostValue::Kind::String:
                strings.emplace_back(env, newJavaString(env, args[i].asString()));
                // The strings already made are released by the caller's vector.
                if (!strings.back().get()) return false;
                values[i].l = strings.back().get();
                break;
            case HostValue::Kind::NullString:
            case HostValue::Kind::None:
                values[i].l = nullptr;
                break;
        }
    }
    return true;
}

}  // namespace

void JniHostBackend::registerClass(JNIEnv* env, const std::string& classPath, jclass cls) {
    // A new path starts as a null slot, so only a replaced class has a reference to drop.
    jclass& slot = registeredClasses()[classPath];
    if (slot) env->DeleteGlobalRef(slot);
    // A local reference would end with the native call that passed it in, hence a global one.
    slot = static_cast<jclass>(env->NewGlobalRef(cls));
}

void JniHostBackend::requireRegistration(const std::string& classPath) {
    registrationOnly().insert(classPath);
}

bool JniHostBackend::hasStaticMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature) {
    Signature parsed;
    if (!parseSignature(signature, parsed)) {
        log("JNI: cannot call %s.%s%s: unsupported signature", classPath.c_str(), name.c_str(),
            signature.c_str());
        return false;
    }
    // Declared before `cls` so that it is destroyed after it: the local reference must go before
    // the thread detaches.
    JniThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env) return false;
    JniLocalRef<jclass> cls(env, findClass(env, classPath));
    return findMethod(env, cls.get(), name, signature) != nullptr;
}

// Each way of failing answers HostValue(), the same as a void method that ran, so the result alone
// does not tell them apart.
HostValue JniHostBackend::callStatic(const std::string& classPath, const std::string& name,
                                     const std::string& signature, const std::vector<HostValue>& args) {
    Signature parsed;
    if (!parseSignature(signature, parsed)) return HostValue();
    if (!argumentsMatch(parsed, args)) {
        log("JNI: %s.%s%s not called: the arguments do not match", classPath.c_str(), name.c_str(),
            signature.c_str());
        return HostValue();
    }
    JniThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env) return HostValue();
    JniLocalRef<jclass> cls(env, findClass(env, classPath));
    jmethodID method = findMethod(env, cls.get(), name, signature);
    if (!method) return HostValue();

    std::vector<jvalue> values(args.size());
    // Must outlive invoke: `values` holds plain copies of these references.
    std::vector<JniLocalRef<jstring>> strings;
    if (!toJavaArguments(env, args, values, strings)) return HostValue();

    jobject text = nullptr;
    HostValue result = invoke(env, cls.get(), method, parsed.result, values.data(), text);
    // Owned before the exception check, so both ways out release it.
    JniLocalRef<jobject> textRef(env, text);
    // Must come before the result is used: after a throw the result has no meaning, and string
    // reads are not allowed while an exception is pending.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        log("JNI: %s.%s%s threw an exception", classPath.c_str(), name.c_str(), signature.c_str());
        return HostValue();
    }
    if (parsed.result != JniType::String) return result;
    // readJavaString turns null into the empty text, so null is told apart here first.
    return text ? HostValue(readJavaString(env, static_cast<jstring>(text))) : HostValue::nullString();
}

}  // namespace engine
