/*
 * Turns the game's session request into a host call with one boolean argument and no result.
 */
#include "publisher/FacebookHelper.h"

#include "engine/host/HostCalls.h"

FacebookHelper* FacebookHelper::sharedHelper() {
    static FacebookHelper helper;
    return &helper;
}

void FacebookHelper::openFBSession(bool flag) {
    engine::HostCalls::shared().call("com.corvane.facebook.FacebookHelper", "openFBSession", "(Z)V", {flag});
}
