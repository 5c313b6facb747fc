// HttpConnection: one client connection of the server, on the server's connection thread:
// wait (idle deadline) -> read a header (header deadline, at most kMaxHeaderBytes and
// kMaxHeaderLines) -> check its framing -> read the body (body deadline) -> let the host answer
// (maybe on a worker) -> write (write deadline) -> the next request, in order, or close. Whatever
// a client sends, a connection holds at most its buffer and one request; a deadline passed
// closes it. A request the connection refuses itself (431, 400, 411, 413, 415) is answered and
// the connection closed, saying so ("Connection: close").
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "services/ConnectionLimits.h"
#include "services/HttpMessage.h"

namespace services {

class HttpConnection;

// What a connection asks of its server.
class ConnectionHost {
public:
    virtual ~ConnectionHost() = default;
    virtual const ConnectionLimits& limits() const = 0;
    virtual size_t maxBodyBytes() const = 0;
    virtual bool stopping() const = 0;
    // Answers `request`; `done` runs on the connection thread, once.
    virtual void answer(HttpRequest request, std::function<void(HttpResponse, std::string failure)> done) = 0;
    // The connection waits for a request (true) or works on one (false); only a waiting one may
    // be closed to make room.
    virtual void waiting(HttpConnection& connection, bool waiting) = 0;
    virtual void closed(HttpConnection& connection) = 0;
    // One line per answer: method, path, status, milliseconds, the reason of a failure.
    virtual void logAnswer(const std::string& method, const std::string& path, int status, double ms,
                           const std::string& failure) = 0;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    static constexpr size_t kMaxHeaderBytes = 8 * 1024;
    static constexpr size_t kMaxHeaderLines = 100;

    HttpConnection(boost::asio::ip::tcp::socket socket, std::string clientAddress, ConnectionHost& host);
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void start();
    // Closes at once (a waiting connection making room, or the server stopping); idempotent.
    void close();
    bool isWaiting() const { return phase_ == Phase::waiting; }
    bool isAnswering() const { return phase_ == Phase::answering || phase_ == Phase::writing; }
    const std::string& clientAddress() const { return clientAddress_; }

    // Where the host keeps it in its list of waiting connections.
    std::optional<std::list<HttpConnection*>::iterator> waitingAt;

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    using Clock = std::chrono::steady_clock;
    enum class Phase { starting, waiting, header, body, answering, writing, lingering, closed };

    void waitForRequest();
    void readHeader();
    void onHeader(boost::system::error_code error);
    void readBody();
    void onBody(boost::system::error_code error);
    void dispatch();
    // A refusal of the connection's own: answered, then closed.
    void refuse(int status, const std::string& message);
    void send(HttpResponse response, const std::string& failure);
    void onWritten(boost::system::error_code error, bool keepAlive);
    // Closing after an answer: our side is shut, and what the client still sends is read and
    // dropped for a moment, so the answer is not lost to a reset.
    void linger();
    void drain();
    void arm(ConnectionLimits::Seconds after);
    void enter(Phase phase);
    HttpRequest request() const;

    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer deadline_;
    boost::beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    std::string clientAddress_;
    ConnectionHost& host_;
    Phase phase_ = Phase::starting;
    bool closeAfter_ = false;
    Clock::time_point started_;
    std::string method_ = "-", path_ = "-";
    HttpResponse answer_;
    std::optional<boost::beast::http::response<boost::beast::http::span_body<const char>>> out_;
    std::string continue_;
    size_t lingered_ = 0;
};

}  // namespace services
