// ServiceServer: the HTTP server the services run in: cpp-httplib with its thread pool, a body
// limit (413 beyond it), every answer routed through one Router, short JSON errors for every
// refusal, and one log line per request (UTC time, method, path, status, milliseconds; never the
// query or the body, which carry player keys, e-mail addresses and tokens).
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "services/Router.h"
#include "services/Service.h"

namespace services {

class ServiceServer {
public:
    struct Config {
        size_t threads = 64;  // a keep-alive connection holds a thread while it is open
        size_t maxBodyBytes = 16 * 1024;
        std::function<void(const std::string&)> log;  // one line, no newline; none logs nothing
    };

    explicit ServiceServer(Config config);
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;

    // Before bind().
    void add(Service& service) { service.addRoutes(router_); }

    // Binds and listens; port 0 picks a free one. Answers the port, or -1 when it cannot bind.
    int bind(const std::string& host, int port);
    // Serves until stop(); the requests in flight finish before it returns.
    void run();
    // From any thread, once run() is started or before it (then run() returns at once).
    void stop();

private:
    void logRequest(const httplib::Request& request, const httplib::Response& response);

    Config config_;
    Router router_;
    httplib::Server http_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> runStarted_{false};
    std::atomic<bool> runFinished_{false};
};

}  // namespace services
