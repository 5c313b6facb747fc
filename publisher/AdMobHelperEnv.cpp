/*
 * Forwards helper calls to the engine's shared host-call layer under one class path.
 */
#include "publisher/AdMobHelperEnv.h"

#include "engine/host/HostCalls.h"

void AdMobHelperEnv::call(const char* name, const char* signature,
                          const std::vector<engine::HostValue>& args) {
    engine::HostCalls::shared().call(kClassPath, name, signature, args);
}
