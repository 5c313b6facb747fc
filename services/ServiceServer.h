// ServiceServer: the HTTP server the services run in, built for many clients and hostile ones:
// one connection thread waits on every socket at once (Boost.Asio, HTTP framing by Boost.Beast),
// so idle or slow connections cost a socket and a small buffer, never a thread; each connection
// keeps the deadlines and size limits of ConnectionLimits and HttpConnection. Requests that use
// the store run on a pool of worker threads (past a queue of kQueuedPerWorker per worker: 503),
// so a waiting database holds up neither the connections nor the routes that need none. Every
// answer goes through one Router, refusals are short JSON errors, and one log line is written per
// answer (UTC time, method, path, status, milliseconds; never the query or the body, which carry
// player keys, e-mail addresses and tokens).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/ConnectionLimits.h"
#include "services/Router.h"
#include "services/Service.h"

namespace services {

class ServiceServer {
public:
    static constexpr size_t kQueuedPerWorker = 8;

    struct Config {
        size_t threads = 32;  // workers for the requests that use the store
        size_t maxBodyBytes = 16 * 1024;
        std::function<void(const std::string&)> log;  // one line, no newline; none logs nothing
        ConnectionLimits connections;
        std::string allowOrigin;  // see CorsPolicy; "" allows no other origin
    };

    explicit ServiceServer(Config config);
    ~ServiceServer();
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
    class Impl;

    Router router_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace services
