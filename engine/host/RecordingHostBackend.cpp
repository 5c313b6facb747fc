/*
 * Keeps provided results in a map and appends each lookup and each call to its own list. A call
 * through HostCalls therefore leaves one lookup and, if the method was provided, one call.
 */
#include "engine/host/RecordingHostBackend.h"

namespace engine {
namespace {

// "com/corvane/base/Activity.openURL(Ljava/lang/String;)V"
std::string methodText(const std::string& classPath, const std::string& name, const std::string& signature) {
    return classPath + "." + name + signature;
}

}  // namespace

std::string RecordingHostBackend::Call::describe() const {
    std::string text = methodText(classPath, name, signature);
    // Arguments follow in order, each after a space: 5 and a null text add " 5 null".
    for (const HostValue& arg : args) text += " " + arg.describe();
    return text;
}

void RecordingHostBackend::provide(const std::string& classPath, const std::string& name,
                                   const std::string& signature, HostValue result) {
    // Providing a key again replaces its result but leaves the recorded lists alone.
    results_[Key(classPath, name, signature)] = std::move(result);
}

bool RecordingHostBackend::hasStaticMethod(const std::string& classPath, const std::string& name,
                                           const std::string& signature) {
    lookups_.push_back(methodText(classPath, name, signature));
    return results_.count(Key(classPath, name, signature)) != 0;
}

HostValue RecordingHostBackend::callStatic(const std::string& classPath, const std::string& name,
                                           const std::string& signature, const std::vector<HostValue>& args) {
    // Recorded before the result is looked up, so a call to an unprovided method is listed too.
    calls_.push_back({classPath, name, signature, args});
    auto found = results_.find(Key(classPath, name, signature));
    return found == results_.end() ? HostValue() : found->second;
}

}  // namespace engine
