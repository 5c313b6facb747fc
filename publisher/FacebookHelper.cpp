#include "publisher/FacebookHelper.h"

#include "engine/host/HostCalls.h"

FacebookHelper* FacebookHelper::sharedHelper() {
    static FacebookHelper helper;
    return &helper;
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
