// RawHttp: a client socket that sends exactly the bytes a test gives, from a chosen loopback
// address, for requests no HTTP library would send (broken framing, slow bytes, pipelines), and
// reads what comes back within a deadline.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace servicestest {

class RawHttp {
public:
    using Millis = std::chrono::milliseconds;

    // Connects to 127.0.0.1:`port` from `from` (any 127.x.y.z address is this machine's).
    explicit RawHttp(int port, const std::string& from = "127.0.0.1") {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        connected_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    RawHttp(RawHttp&& other) noexcept : fd_(other.fd_), connected_(other.connected_) { other.fd_ = -1; }
    RawHttp(const RawHttp&) = delete;
    RawHttp& operator=(const RawHttp&) = delete;
    ~RawHttp() {
        if (fd_ >= 0) close(fd_);
    }

    bool connected() const { return connected_; }

    bool send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            done += static_cast<size_t>(sent);
        }
        return true;
    }

    // Everything received until the server closes or `within` passes; `closed` tells which.
    std::string readAll(Millis within, bool* closed = nullptr) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + within;
        for (;;) {
            const auto left = std::chrono::duration_cast<Millis>(until - std::chrono::steady_clock::now());
            pollfd wait{fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[65536];
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                if (closed) *closed = true;
                return got;
            }
            got.append(buffer, static_cast<size_t>(n));
        }
        if (closed) *closed = false;
        return got;
    }

    // One answer: its header and a Content-Length body, or what came within `within`.
    std::string readAnswer(Millis within) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + within;
        while (!complete(got)) {
            const auto left = std::chrono::duration_cast<Millis>(until - std::chrono::steady_clock::now());
            pollfd wait{fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
            char c[4096];
            const ssize_t n = recv(fd_, c, sizeof c, 0);
            if (n <= 0) break;
            got.append(c, static_cast<size_t>(n));
        }
        return got;
    }

    static int status(const std::string& answer) {
        return answer.rfind("HTTP/1.", 0) == 0 && answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : -1;
    }
    // A header's value (the name as the server writes it), "" when absent.
    static std::string header(const std::string& answer, const std::string& name) {
        const size_t at = answer.find("\r\n" + name + ": ");
        if (at == std::string::npos || at > answer.find("\r\n\r\n")) return "";
        const size_t start = at + name.size() + 4;
        return answer.substr(start, answer.find("\r\n", start) - start);
    }
    static std::string body(const std::string& answer) {
        const size_t end = answer.find("\r\n\r\n");
        return end == std::string::npos ? "" : answer.substr(end + 4);
    }

private:
    static bool complete(const std::string& got) {
        const size_t end = got.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        const std::string length = header(got, "Content-Length");
        return got.size() >= end + 4 + (length.empty() ? 0 : std::stoul(length));
    }

    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace servicestest
