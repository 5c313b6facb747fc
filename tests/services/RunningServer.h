// RunningServer: the services over a fresh SQLite store, served on a free loopback port from a
// thread for one test, with the log lines collected; stopped by the destructor. Services and
// limits set up from the command line (events, banners, web, timeouts, rate limits) take `options`; a test
// that must name the port before the services start (an events file pointing at its banners) picks it with
// freePort().
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/ServerOptions.h"
#include "services/ServiceCatalog.h"
#include "services/ServiceServer.h"
#include "tests/services/StoreFixtures.h"

namespace servicestest {

class RunningServer {
public:
    explicit RunningServer(const services::ServerOptions& options = services::ServerOptions(),
                           int listenPort = 0)
        : store(makeSqliteStore()),
          all_(services::makeServices(*store, options)),
          server_(configFor(options)) {
        for (const auto& service : all_) {
            store->prepareSchema(service->schema());
            server_.add(*service);
        }
        port = server_.bind("127.0.0.1", listenPort);
        thread_ = std::thread([this] { server_.run(); });
    }
    ~RunningServer() {
        server_.stop();
        thread_.join();
    }

    // The server as `pegloom-services` sets it up from `options`, with 8 workers and the log kept.
    services::ServiceServer::Config configFor(const services::ServerOptions& options) {
        services::ServiceServer::Config config;
        config.threads = 8;
        config.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logLock_);
            log_.push_back(line);
        };
        config.connections = options.connections;
        config.allowOrigin = options.allowOrigin;
        return config;
    }

    // A loopback port nothing listens on right now.
    static int freePort() {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int free = 0;
        if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            free = ntohs(address.sin_port);
        if (probe >= 0) close(probe);
        return free;
    }

    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(10, 0);
        return c;
    }
    // The log lines once there are at least `count` (a line is written after its answer is sent),
    // or after 5 s.
    std::vector<std::string> log(size_t count) const {
        for (int waited = 0; waited < 500; ++waited) {
            {
                std::lock_guard<std::mutex> lock(logLock_);
                if (log_.size() >= count) return log_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> lock(logLock_);
        return log_;
    }

    // How many requests the log shows answered as "METHOD PATH STATUS", without waiting.
    size_t answered(const std::string& method, const std::string& path, int status) const {
        const std::string wanted = " " + method + " " + path + " " + std::to_string(status) + " ";
        std::lock_guard<std::mutex> lock(logLock_);
        size_t count = 0;
        for (const std::string& line : log_) count += line.find(wanted) != std::string::npos;
        return count;
    }

    std::unique_ptr<services::Store> store;
    int port = -1;

private:
    std::vector<std::unique_ptr<services::Service>> all_;
    services::ServiceServer server_;
    std::thread thread_;
    mutable std::mutex logLock_;
    std::vector<std::string> log_;
};

}  // namespace servicestest
