#include "publisher/FacebookHelper.h"

#include "engine/core/EngineContext.h"
#include "engine/host/HostCalls.h"

FacebookHelper* FacebookHelper::sharedHelper() {
    return &engine::EngineContext::current().get<FacebookHelper>();
}

namespace {

constexpr const char* kHelper = "com.corvane.facebook.FacebookHelper";
constexpr const char* kOpenSession = "openFBSession";
constexpr const char* kOpenSessionSignature = "(Z)V";

}  // namespace

void FacebookHelper::openFBSession(bool flag) {
    engine::HostCalls::shared().call(kHelper, kOpenSession, kOpenSessionSignature, {flag});
}

bool FacebookHelper::isAvailable() const {
    return static_cast<bool>(engine::HostCalls::shared().find(kHelper, kOpenSession, kOpenSessionSignature));
}
