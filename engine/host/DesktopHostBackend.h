// DesktopHostBackend: desktop stand-ins for the host application's static methods, in a table
// keyed by (class path, name, signature). Out of the box it only knows the activity's "openURL",
// which opens http(s) pages in the system browser; anything else is missing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/host/HostBackend.h"
#include "engine/host/UrlOpener.h"

namespace engine {

class DesktopHostBackend : public HostBackend {
public:
    using Method = std::function<HostValue(const std::vector<HostValue>& args)>;

    explicit DesktopHostBackend(UrlOpener opener = UrlOpener());

    // Adds a method or replaces the one with the same key.
    void define(const std::string& classPath, const std::string& name, const std::string& signature,
                Method method);

    bool hasStaticMethod(const std::string& classPath, const std::string& name,
                         const std::string& signature) override;
    HostValue callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                         const std::vector<HostValue>& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Method> methods_;
};

}  // namespace engine
