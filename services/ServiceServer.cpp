#include "services/ServiceServer.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "services/JsonReply.h"

namespace services {

namespace {

using Clock = std::chrono::steady_clock;

// A request is handled on one thread from routing to its log line.
thread_local Clock::time_point requestStart;
thread_local bool requestStarted = false;
thread_local std::string requestFailure;

const char* refusal(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 413:
            return "request too large";
        case 414:
            return "request line too long";
        default:
            return "request refused";
    }
}

std::string loggable(const std::string& text) {
    return printableAscii(text, 200);
}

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

}  // namespace

ServiceServer::ServiceServer(Config config) : config_(std::move(config)) {
    const size_t threads = config_.threads == 0 ? 1 : config_.threads;
    http_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_.set_payload_max_length(config_.maxBodyBytes);
    http_.set_keep_alive_max_count(1000);
    // Answers are small: sent at once instead of waiting on the peer's delayed acknowledgement.
    http_.set_tcp_nodelay(true);

    http_.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = Clock::now();
        requestStarted = true;
        requestFailure.clear();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        router_.dispatch(request, response, requestFailure);
    };
    http_.Get(".*", dispatch);
    http_.Post(".*", dispatch);
    http_.Put(".*", dispatch);
    http_.Patch(".*", dispatch);
    http_.Delete(".*", dispatch);
    http_.Options(".*", dispatch);
    // Refusals made by the HTTP layer itself (413, a malformed request) get the same JSON shape.
    const httplib::Server::HandlerWithResponse refuse = [](const httplib::Request&,
                                                           httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        replyError(response, response.status, refusal(response.status));
        return httplib::Server::HandlerResponse::Handled;
    };
    http_.set_error_handler(refuse);
    http_.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        logRequest(request, response);
    });
}

int ServiceServer::bind(const std::string& host, int port) {
    if (port == 0) return http_.bind_to_any_port(host);
    return http_.bind_to_port(host, port) ? port : -1;
}

void ServiceServer::run() {
    runStarted_ = true;
    if (!stopRequested_) http_.listen_after_bind();
    runFinished_ = true;
}

void ServiceServer::stop() {
    stopRequested_ = true;
    // httplib ignores a stop until its accept loop runs: wait for that when run() is on its way.
    while (runStarted_ && !runFinished_ && !http_.is_running()) std::this_thread::yield();
    http_.stop();
}

void ServiceServer::logRequest(const httplib::Request& request, const httplib::Response& response) {
    if (!config_.log) return;
    char duration[32] = "-";
    if (requestStarted) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - requestStart).count();
        std::snprintf(duration, sizeof duration, "%.3f", ms);
    }
    std::string line = utcNow() + " " + loggable(request.method) + " " + loggable(request.path) + " " +
                       std::to_string(response.status) + " " + duration + " ms";
    if (!requestFailure.empty()) line += " (" + loggable(requestFailure) + ")";
    requestStarted = false;
    requestFailure.clear();
    config_.log(line);
}

}  // namespace services
