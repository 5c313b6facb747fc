/*
 * Turns a method's key into a handle through the installed backend and calls it; a failed lookup
 * travels on as an empty handle, not as an error.
 */
#include "engine/host/HostCalls.h"

namespace engine {

HostCalls& HostCalls::shared() {
    static HostCalls calls;
    return calls;
}

HostMethod HostCalls::find(const std::string& classPath, const std::string& name,
                           const std::string& signature) {
    if (!backend_ || !backend_->hasStaticMethod(classPath, name, signature)) return {};
    // The handle borrows the pointer; backend_ keeps ownership.
    return HostMethod(backend_.get(), classPath, name, signature);
}

HostValue HostCalls::call(const std::string& classPath, const std::string& name, const std::string& signature,
                          const std::vector<HostValue>& args) {
    return find(classPath, name, signature)(args);
}

}  // namespace engine
