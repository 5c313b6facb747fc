// AdMobHelperEnv: calls into the host's ad helper, the Java class that registered itself through
// the exported call-back Java_com_quillfen_AdMobHelper_initJNI. Every call looks its static void
// method up again and is skipped when nothing is registered or the method is missing. The host
// backend runs the call with the calling thread's environment, attaching a thread that has none
// for the length of the call and detaching it afterwards.
#pragma once

#include <vector>

#include "engine/host/HostValue.h"

class AdMobHelperEnv {
public:
    // The class path the registered class answers to (the JNI side registers it under the same).
    static constexpr const char* kClassPath = "com/quillfen/AdMobHelper";

    static void call(const char* name, const char* signature,
                     const std::vector<engine::HostValue>& args = {});
};
