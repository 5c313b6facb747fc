// HostCalls: looks up and calls static methods of the host application through the installed
// HostBackend. Every call looks the method up again; nothing is cached.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/host/HostBackend.h"
#include "engine/host/HostMethod.h"
#include "engine/host/HostValue.h"

namespace engine {

class HostCalls {
public:
    static HostCalls& shared();

    // With no backend (the start state) every lookup fails. The platform installs its own.
    void setBackend(std::unique_ptr<HostBackend> backend) { backend_ = std::move(backend); }

    // An empty handle when there is no backend or the host has no such method.
    HostMethod find(const std::string& classPath, const std::string& name, const std::string& signature);
    // find, then call; HostValue() when the method is missing.
    HostValue call(const std::string& classPath, const std::string& name, const std::string& signature,
                   const std::vector<HostValue>& args = {});

private:
    friend class EngineContext;
    HostCalls() = default;

    std::unique_ptr<HostBackend> backend_;
};

}  // namespace engine
