// DesktopHostBackend: desktop stand-ins for the host application's static methods, in a table
// keyed by (class path, name, signature). Out of the box it knows the activity's "openURL", which
// opens http(s) pages in the system browser, and, when given a package identifier, "getBundleId";
// anything else is missing.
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

    // An empty `bundleId` leaves "getBundleId" missing, as it is on a host without one.
    explicit DesktopHostBackend(UrlOpener opener = UrlOpener(), const std::string& bundleId = "");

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
