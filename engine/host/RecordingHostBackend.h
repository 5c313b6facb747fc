// RecordingHostBackend: a fake host for tests. Only the methods given to `provide` exist; every
// lookup and every call is recorded, and each method answers the result it was given.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/host/HostBackend.h"

namespace engine {

class RecordingHostBackend : public HostBackend {
public:
    struct Call {
        std::string classPath;
        std::string name;
        std::string signature;
        std::vector<HostValue> args;

        // "com/corvane/base/Activity.openURL(Ljava/lang/String;)V \"http://a\""
        std::string describe() const;
    };

    // The method exists from now on and answers `result` (HostValue() for a void method).
    void provide(const std::string& classPath, const std::string& name, const std::string& signature,
                 HostValue result = HostValue());

    // Every lookup, found or not, in order, as "com/corvane/base/Activity.openURL(Ljava/lang/String;)V".
    const std::vector<std::string>& lookups() const { return lookups_; }
    const std::vector<Call>& calls() const { return calls_; }

    bool hasStaticMethod(const std::string& classPath, const std::string& name,
                         const std::string& signature) override;
    HostValue callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                         const std::vector<HostValue>& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, HostValue> results_;
    std::vector<std::string> lookups_;
    std::vector<Call> calls_;
};

}  // namespace engine
