/*
 * Both built-in methods and later additions live in one map of callables, so a lookup only tests
 * for a key and a call runs what is stored there. The constructor registers through define, which
 * lets a later define with the same key replace a built-in.
 */
#include "engine/host/DesktopHostBackend.h"

namespace engine {

DesktopHostBackend::DesktopHostBackend(UrlOpener opener, const std::string& bundleId) {
    define("com/corvane/base/Activity", "openURL", "(Ljava/lang/String;)V",
           [opener = std::move(opener)](const std::vector<HostValue>& args) {
               // A null text has a kind of its own, so it is passed over here and never reaches
               // the opener.
               if (!args.empty() && args[0].kind() == HostValue::Kind::String)
                   opener.open(args[0].asString());
               return HostValue();
           });
    if (!bundleId.empty()) {
        define("com/corvane/base/Activity", "getBundleId", "()Ljava/lang/String;",
               [bundleId](const std::vector<HostValue>&) { return HostValue(bundleId); });
    }
}

void DesktopHostBackend::define(const std::string& classPath, const std::string& name,
                                const std::string& signature, Method method) {
    methods_[Key(classPath, name, signature)] = std::move(method);
}

bool DesktopHostBackend::hasStaticMethod(const std::string& classPath, const std::string& name,
                                         const std::string& signature) {
    return methods_.count(Key(classPath, name, signature)) != 0;
}

HostValue DesktopHostBackend::callStatic(const std::string& classPath, const std::string& name,
                                         const std::string& signature, const std::vector<HostValue>& args) {
    auto found = methods_.find(Key(classPath, name, signature));
    // A missing key answers like a void method; only hasStaticMethod tells them apart.
    return found == methods_.end() ? HostValue() : found->second(args);
}

}  // namespace engine
