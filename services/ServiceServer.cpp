/*
 * Runs the HTTP server on one io_ thread that accepts sockets, owns the connection bookkeeping and
 * answers quick routes, with a pool of workers for the others. An accepted socket passes admit(),
 * which either refuses it or starts an HttpConnection that calls back through the ConnectionHost
 * methods. answer() dispatches a request on the spot or posts it to a worker, which posts the
 * response back to io_. The bookkeeping has no locks and must be touched on the io_ thread only;
 * stop() keeps to that by posting its work. Call bind() before run().
 */
#include "services/ServiceServer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "services/CorsPolicy.h"
#include "services/HttpConnection.h"
#include "services/JsonReply.h"

namespace services {

namespace net = boost::asio;
using boost::system::error_code;
using net::ip::tcp;

namespace {

// ISO 8601 with milliseconds. The tm fields need adjusting because tm_year counts from 1900 and
// tm_mon from 0.
std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

std::string addressOf(const tcp::socket& socket) {
    error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error) return "";
    const net::ip::address address = peer.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

}  // namespace

class ServiceServer::Impl : public ConnectionHost {
public:
    // `config` is moved into config_ first, so the other members must read config_ and be declared
    // after it. Zero threads count as one: that gives a limit of 8 requests, while 32 threads give
    // 256.
    Impl(Config config, Router& router)
        : config_(std::move(config)),
          router_(router),
          cors_(config_.allowOrigin),
          workers_(config_.threads == 0 ? 1 : config_.threads),
          maxQueued_((config_.threads == 0 ? 1 : config_.threads) * kQueuedPerWorker) {}

    // Uses the first address the name resolves to and tries no other. Each step runs only while
    // `error` is clear, and the port is read back from the socket because port 0 lets the system
    // choose.
    int bind(const std::string& host, int port) {
        error_code error;
        tcp::resolver resolver(io_);
        const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
        if (error || found.empty()) return -1;
        const tcp::endpoint endpoint = *found.begin();
        acceptor_.open(endpoint.protocol(), error);
        if (!error) acceptor_.set_option(net::socket_base::reuse_address(true), error);
        if (!error) acceptor_.bind(endpoint, error);
        if (!error) acceptor_.listen(net::socket_base::max_listen_connections, error);
        if (error) {
            acceptor_.close(error);
            return -1;
        }
        return acceptor_.local_endpoint().port();
    }

    // accept() must come first, since io_.run() returns as soon as it has no work. It ends once
    // the acceptor, the connections and the requests held by workers are all done; then the
    // workers are joined.
    void run() {
        if (stopping_) return;
        accept();
        io_.run();
        workers_.join();
    }

    void stop() {
        // Set before posting, so that a run() called later returns at once and an accept that
        // completes meanwhile admits nobody.
        stopping_ = true;
        net::post(io_, [this] {
            error_code ignored;
            acceptor_.close(ignored);
            retry_.cancel();
            // The requests being answered finish; every other connection closes now.
            std::vector<HttpConnection*> idle;
            // Collected first and closed afterwards, because closed() erases from all_ and would
            // upset a loop over it.
            for (HttpConnection* connection : all_)
                if (!connection->isAnswering()) idle.push_back(connection);
            for (HttpConnection* connection : idle) connection->close();
        });
    }

    // ---- ConnectionHost ----
    const ConnectionLimits& limits() const override { return config_.connections; }
    size_t maxBodyBytes() const override { return config_.maxBodyBytes; }
    bool stopping() const override { return stopping_; }

    std::string clientOf(const std::string& peer, const std::string& forwardedFor) const override {
        if (forwardedFor.empty() || !isTrusted(peer)) return peer;
        // The proxy appends the address it saw; what comes before it the client may have made up.
        std::string last = forwardedFor.substr(forwardedFor.rfind(',') + 1);
        // A header without a comma is taken whole, as npos + 1 wraps to 0. One that ends in blanks
        // only becomes empty here, fails to parse as an address and falls back to the peer.
        last.erase(0, last.find_first_not_of(" \t"));
        last.erase(last.find_last_not_of(" \t") + 1);
        error_code error;
        const net::ip::address address = net::ip::make_address(last, error);
        return error ? peer : address.to_string();
    }

    // Must be called on the io_ thread, which also runs `done`, either before this returns or
    // later when a worker has the response. Preflights are settled before routing, and the other
    // paths decorate the response so that browsers of the allowed origin can read errors too.
    void answer(HttpRequest request, std::function<void(HttpResponse, std::string)> done) override {
        HttpResponse response;
        if (cors_.answerPreflight(request, response)) return done(std::move(response), "");
        const Router::Match match = router_.match(request);
        if (match.runs() == Router::Runs::atOnce) {
            std::string failure;
            router_.dispatch(match, request, response, failure);
            cors_.decorate(request, response);
            return done(std::move(response), failure);
        }
        // queued_ counts requests being worked on as well as those waiting: with 32 workers the
        // limit of 256 means 32 running and 224 waiting.
        if (queued_ >= maxQueued_) {
            response.setHeader("Retry-After", "1");
            replyError(response, 503, "busy, try again");
            cors_.decorate(request, response);
            return done(std::move(response), "");
        }
        ++queued_;
        // The work guard `busy` keeps io_.run() from returning while a worker holds the request;
        // without it a stop could end the loop before the response is posted back.
        net::post(workers_, [this, match, request = std::move(request), done = std::move(done),
                             busy = net::make_work_guard(io_)]() mutable {
            HttpResponse response;
            std::string failure;
            router_.dispatch(match, request, response, failure);
            cors_.decorate(request, response);
            // Back to the io_ thread, because neither queued_ nor the connection behind `done` may
            // be touched from a worker.
            net::post(io_, [this, response = std::move(response), failure = std::move(failure),
                            done = std::move(done)]() mutable {
                --queued_;
                done(std::move(response), failure);
            });
        });
    }

    // The connection keeps its own list position, so leaving needs no search, and list iterators
    // survive the removal of others. Reporting true twice in a row would lose the first position
    // and leave a stale entry.
    void waiting(HttpConnection& connection, bool waiting) override {
        if (waiting) {
            waiting_.push_back(&connection);
            connection.waitingAt = std::prev(waiting_.end());
        } else if (connection.waitingAt) {
            waiting_.erase(*connection.waitingAt);
            connection.waitingAt.reset();
        }
    }

    // A second call for the same connection does nothing, so the count drops once. waiting_ is not
    // touched here: a connection has to report waiting(false) before it goes, or the list keeps a
    // dangling pointer.
    void closed(HttpConnection& connection) override {
        if (all_.erase(&connection) == 0) return;
        const auto count = perClient_.find(connection.clientAddress());
        if (count != perClient_.end() && --count->second == 0) perClient_.erase(count);
    }

    void logAnswer(const std::string& method, const std::string& path, int status, double ms,
                   const std::string& failure) override {
        if (!config_.log) return;
        char duration[32];
        std::snprintf(duration, sizeof duration, "%.3f", ms);
        std::string line =
            utcNow() + " " + method + " " + path + " " + std::to_string(status) + " " + duration + " ms";
        if (!failure.empty()) line += " (" + printableAscii(failure, 200) + ")";
        config_.log(line);
    }

private:
    // One accept is pending at a time and each completion starts the next. Returning without doing
    // so ends the chain, which lets io_.run() finish after a stop.
    void accept() {
        acceptor_.async_accept([this](error_code error, tcp::socket socket) {
            if (stopping_ || !acceptor_.is_open()) return;
            if (error) {
                // Out of file descriptors: try again shortly instead of spinning.
                retry_.expires_after(std::chrono::milliseconds(50));
                // stop() cancels this timer; the handler then gets an error and does not accept
                // again.
                retry_.async_wait([this](error_code cancelled) {
                    if (!cancelled) accept();
                });
                return;
            }
            admit(std::move(socket));
            accept();
        });
    }

    bool isTrusted(const std::string& peer) const {
        return std::find(config_.trustedProxies.begin(), config_.trustedProxies.end(), peer) !=
               config_.trustedProxies.end();
    }

    void admit(tcp::socket socket) {
        const std::string address = addressOf(socket);
        if (address.empty()) return;
        // Closing a waiting connection may free a place, so the size is tested again below; with
        // nobody waiting the newcomer is refused.
        if (all_.size() >= config_.connections.maxConnections && !waiting_.empty())
            waiting_.front()->close();  // the connection idle the longest makes room
        if (all_.size() >= config_.connections.maxConnections)
            return refuse(std::move(socket), "the server is at its capacity, try again");
        // Compared before it is incremented: with a limit of 256 the 257th connection is the first
        // one refused.
        size_t& fromClient = perClient_[address];
        if (fromClient >= config_.connections.maxPerClient && !isTrusted(address))
            return refuse(std::move(socket), "too many connections from one address");
        ++fromClient;
        // all_ holds bare pointers and this shared_ptr ends with the method, so the connection
        // must keep itself alive from start() on. It is entered in all_ before start() so that an
        // immediate close finds it there.
        auto connection = std::make_shared<HttpConnection>(std::move(socket), address, *this);
        all_.insert(connection.get());
        connection->start();
    }

    // A connection the server cannot take: 503 at once, without waiting on the client.
    void refuse(tcp::socket socket, const std::string& why) {
        const std::string body = jsonText([&](JsonWriter& json) {
            json.StartObject();
            writeText(json, "error", why);
            json.EndObject();
        });
        const std::string answer =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nRetry-After: 1\r\n"
            "Connection: close\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body;
        error_code ignored;
        // Non-blocking, because this runs on the io_ thread and a slow client would otherwise hold
        // up every connection.
        socket.non_blocking(true, ignored);
        char drop[4096];
        // What the client sent already is read, so closing sends the answer and not a reset.
        for (int i = 0; i < 16 && socket.read_some(net::buffer(drop), ignored) > 0;) ++i;
        socket.write_some(net::buffer(answer), ignored);
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        // A flood of refused connections writes one line a second, not one each.
        ++refusedSinceLog_;
        const auto now = std::chrono::steady_clock::now();
        // If a line was just written, nine refusals in the next second are only counted; a tenth
        // after it writes "(10 connections refused)". The reason given is that of the last one.
        if (now - lastRefusalLog_ < std::chrono::seconds(1)) return;
        logAnswer("-", "-", 503, 0, why + " (" + std::to_string(refusedSinceLog_) + " connections refused)");
        refusedSinceLog_ = 0;
        lastRefusalLog_ = now;
    }

    Config config_;
    Router& router_;
    CorsPolicy cors_;
    // Declared before acceptor_, retry_ and workers_, which use it and so must be destroyed first.
    net::io_context io_{1};
    tcp::acceptor acceptor_{io_};
    net::steady_timer retry_{io_};
    net::thread_pool workers_;
    const size_t maxQueued_;
    size_t queued_ = 0;
    // Atomic because stop() may set it from any thread.
    std::atomic<bool> stopping_{false};
    std::unordered_set<HttpConnection*> all_;
    std::unordered_map<std::string, size_t> perClient_;
    std::list<HttpConnection*> waiting_;  // the longest waiting first
    size_t refusedSinceLog_ = 0;
    std::chrono::steady_clock::time_point lastRefusalLog_;
};

// log and maxBodyBytes have no option and keep their defaults, so nothing is logged until the
// caller sets log.
ServiceServer::Config ServiceServer::Config::from(const ServerOptions& options) {
    Config config;
    config.threads = options.workers;
    config.connections = options.connections;
    config.allowOrigin = options.allowOrigin;
    config.trustedProxies = options.trustedProxies;
    return config;
}

// Impl keeps a reference to router_, which is declared before impl_ and therefore outlives it.
ServiceServer::ServiceServer(Config config) : impl_(std::make_unique<Impl>(std::move(config), router_)) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
ServiceServer::~ServiceServer() = default;

int ServiceServer::bind(const std::string& host, int port) {
    return impl_->bind(host, port);
}

void ServiceServer::run() {
    impl_->run();
}

void ServiceServer::stop() {
    impl_->stop();
}

}  // namespace services
