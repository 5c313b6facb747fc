/*
 * Looks methods up in the installed backend and hands out handles that borrow it.
 */
#include "engine/host/HostCalls.h"

#include "engine/core/EngineContext.h"
namespace engine {

HostCalls& HostCalls::shared() {
    return EngineContext::current().get<HostCalls>();
}

HostMethod HostCalls::find(const std::string& classPath, const std::string& name,
                           const std::string& signature) {
    if (!backend_ || !backend_->hasStaticMethod(classPath, name, signature)) return {};
    return HostMethod(backend_.get(), classPath, name, signature);
}

HostValue HostCalls::call(const std::string& classPath, const std::string& name, const std::string& signature,
                          const std::vector<HostValue>& args) {
    // A failed lookup gives an empty handle, and calling that answers HostValue(), so no check is
    // needed in between.
    return find(classPath, name, signature)(args);
}

}  // namespace engine
