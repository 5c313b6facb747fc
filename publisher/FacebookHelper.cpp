/*
 * Passes the game's request for a session on to a static method of the host, named by class,
 * method and signature.
 */
#include "publisher/FacebookHelper.h"

#include "engine/core/EngineContext.h"
#include "engine/host/HostCalls.h"

FacebookHelper* FacebookHelper::sharedHelper() {
    return &engine::EngineContext::current().get<FacebookHelper>();
}

void FacebookHelper::openFBSession(bool flag) {
    engine::HostCalls::shared().call("com.corvane.facebook.FacebookHelper", "openFBSession", "(Z)V", {flag});
}
