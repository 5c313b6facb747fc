// RunningServices: the real services (every one of ServiceCatalog) in a ServiceServer on a free
// 127.0.0.1 port over a fresh SQLite store, serving on a thread until the object goes. Requests
// are recorded as the server logs them ("METHOD PATH STATUS").
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/ServerOptions.h"
#include "services/Service.h"
#include "services/ServiceServer.h"
#include "services/Store.h"

namespace servicestest {

class RunningServices {
public:
    // A free loopback port to give the services (the events file may need to name it first).
    static int freePort();

    // Starts serving on options.port (0: any free port). Fails the test when it cannot.
    explicit RunningServices(const services::ServerOptions& options);
    ~RunningServices();
    RunningServices(const RunningServices&) = delete;
    RunningServices& operator=(const RunningServices&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "") const;
    services::Store& store() { return *store_; }
    // How many requests for `path` were answered with `status`.
    size_t answered(const std::string& method, const std::string& path, int status) const;

private:
    std::unique_ptr<services::Store> store_;
    std::vector<std::unique_ptr<services::Service>> services_;
    std::unique_ptr<services::ServiceServer> server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace servicestest
