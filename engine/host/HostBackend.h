// HostBackend: how static methods of the host application are found and called (JNI on Android,
// a table of desktop stand-ins, or a recording fake in tests). Methods are named by class path,
// name and JNI signature, e.g. ("com/corvane/base/Activity", "openURL", "(Ljava/lang/String;)V").
#pragma once

#include <string>
#include <vector>

#include "engine/host/HostValue.h"

namespace engine {

class HostBackend {
public:
    virtual ~HostBackend() = default;

    virtual bool hasStaticMethod(const std::string& classPath, const std::string& name,
                                 const std::string& signature) = 0;
    // Only called for a method that was just found. Answers HostValue() for a void method.
    virtual HostValue callStatic(const std::string& classPath, const std::string& name,
                                 const std::string& signature, const std::vector<HostValue>& args) = 0;
};

}  // namespace engine
