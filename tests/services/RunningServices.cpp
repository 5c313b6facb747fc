/*
 * Runs the services in the test's own process and records how each logged request was answered.
 * The constructor goes in order: store, services, schemas, server, port, thread; it then polls
 * until a request gets an answer, so a test can send its first request at once. The server's log
 * callback fills requests_, which answered() searches; both hold mutex_.
 */
#include "tests/services/RunningServices.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>

#include "services/ServiceCatalog.h"
#include "tests/services/StoreFixtures.h"

namespace servicestest {

// Binds to port 0 so the system picks a port, reads it back with getsockname, and closes the
// socket so the server can bind that port itself. Returns 0 when a step fails.
int RunningServices::freePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0) close(probe);
    return port;
}

RunningServices::RunningServices(const services::ServerOptions& options) : store_(makeSqliteStore()) {
    services_ = services::makeServices(*store_, options);
    for (const auto& service : services_) store_->prepareSchema(service->schema());
    services::ServiceServer::Config config{8, 16 * 1024, [this](const std::string& line) {
                                               // "<time> METHOD PATH STATUS <ms> ms": keep the middle.
                                               const size_t start = line.find(' ') + 1;
                                               // Finds the space before the milliseconds: "12:00:01
                                               // GET / 404 3 ms" gives start 9 and end 18, so "GET
                                               // / 404" is kept.
                                               const size_t end = line.rfind(' ', line.rfind(" ms") - 1);
                                               std::lock_guard<std::mutex> lock(mutex_);
                                               requests_.push_back(line.substr(start, end - start));
                                           }};
    server_ = std::make_unique<services::ServiceServer>(config);
    for (const auto& service : services_) server_->add(*service);
    port_ = server_->bind("127.0.0.1", options.port);
    EXPECT_GT(port_, 0) << "the services cannot listen";
    // Without a port no thread starts, which the destructor recognises by joinable().
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_->run(); });
    // Serving once a request gets an answer.
    httplib::Client probe("127.0.0.1", port_);
    bool serving = false;
    // An error status counts as an answer too; only a failed exchange is retried, with 5 ms
    // between tries.
    for (int i = 0; i < 400 && !serving; ++i) {
        serving = static_cast<bool>(probe.Get("/"));
        if (!serving) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(serving) << "the services do not answer";
}

RunningServices::~RunningServices() {
    if (!thread_.joinable()) return;
    // The constructor waited for the first answer, so run() has started and hears the stop.
    server_->stop();
    thread_.join();
}

std::string RunningServices::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

size_t RunningServices::answered(const std::string& method, const std::string& path, int status) const {
    const std::string wanted = method + " " + path + " " + std::to_string(status);
    std::lock_guard<std::mutex> lock(mutex_);
    size_t count = 0;
    for (const std::string& request : requests_) count += request == wanted;
    return count;
}

}  // namespace servicestest
