// LoopbackServer: a cpp-httplib server (plain or TLS) on an ephemeral 127.0.0.1 port for network
// tests, stopped when it goes out of scope.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
    std::unique_ptr<httplib::Server> owned_;

public:
    httplib::Server& server;

    explicit LoopbackServer(std::unique_ptr<httplib::Server> plainOrTls = std::make_unique<httplib::Server>(),
                            std::string scheme = "http")
        : owned_(std::move(plainOrTls)), server(*owned_), scheme_(std::move(scheme)) {}

    // Register the handlers first.
    void start() {
        // One request per connection: an idle kept-alive connection would hold up stop() for seconds.
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(server.is_running());
    }
    ~LoopbackServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The scheme, host and port, without a trailing "/".
    std::string root() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return root() + path; }

private:
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace testing_support
