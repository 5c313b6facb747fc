// HostMethod: a static host method found by HostCalls::find. Call it right away: it is not
// meant to be kept, and it is only valid while the backend that found it is installed.
#pragma once

#include <string>
#include <vector>

#include "engine/host/HostBackend.h"
#include "engine/host/HostValue.h"

namespace engine {

class HostMethod {
public:
    // Not found: calling it does nothing and answers HostValue().
    HostMethod() = default;
    HostMethod(HostBackend* backend, std::string classPath, std::string name, std::string signature)
        : backend_(backend),
          classPath_(std::move(classPath)),
          name_(std::move(name)),
          signature_(std::move(signature)) {}

    explicit operator bool() const { return backend_ != nullptr; }
    HostValue operator()(const std::vector<HostValue>& args = {}) const {
        return backend_ ? backend_->callStatic(classPath_, name_, signature_, args) : HostValue();
    }

private:
    HostBackend* backend_ = nullptr;
    std::string classPath_;
    std::string name_;
    std::string signature_;
};

}  // namespace engine
