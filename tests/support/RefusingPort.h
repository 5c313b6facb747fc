// RefusingPort: a loopback TCP port bound by a socket that never listens, so that connecting to
// it is refused at once; the socket closes when the port goes out of scope.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace testing_support {

class RefusingPort {
public:
    RefusingPort() = default;
    ~RefusingPort() {
        if (socket_ >= 0) ::close(socket_);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // Binds the socket; a fatal failure when it cannot (wrap in ASSERT_NO_FATAL_FAILURE).
    void open() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ASSERT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }

    // The scheme, host and port, without a trailing "/".
    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return root() + path; }

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
