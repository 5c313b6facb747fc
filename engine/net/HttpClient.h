// HttpClient: asynchronous HTTP over one worker thread. Every request sent ends in exactly one
// completion, run on the main thread through MainThreadQueue, whether it succeeded or not.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Ref.h"
#include "engine/net/CurlSession.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpClient {
public:
    static HttpClient& shared();

    // Main thread. Retains the request until its completion has run. The time-outs, the body cap
    // and the request's fields are taken as they stand now.
    void send(HttpRequest* request);
    // Blocks until the worker has carried out every request sent so far; their completions still
    // wait for the main thread. The headless runner calls it before each frame, so an answer
    // arrives the same frame however fast game time runs.
    void waitForWorker();

    // Seconds allowed for name lookup, connecting and the TLS handshake (at least 1).
    void setConnectTimeout(long seconds);
    long connectTimeout() const { return connectTimeout_; }
    // Seconds a transfer may stall (no byte arriving) before it fails (at least 1).
    void setReadTimeout(long seconds);
    long readTimeout() const { return readTimeout_; }
    // A longer answer fails with a negative status.
    void setMaxBodySize(size_t bytes) { maxBodySize_ = bytes; }
    size_t maxBodySize() const { return maxBodySize_; }

    // libcurl's URL escaping: every byte but ASCII letters, digits, "-", ".", "_" and "~" becomes
    // "%XX" with upper-case hexadecimal digits.
    static std::string escape(const std::string& text);

private:
    friend class EngineContext;
    struct Queued {
        uint64_t id = 0;
        HttpJob job;
    };

    HttpClient();
    ~HttpClient();

    void startWorker();
    void work();
    void complete(uint64_t id, HttpOutcome outcome);

    bool curlStarted_ = false;  // main thread only
    long connectTimeout_ = 10;
    long readTimeout_ = 20;
    size_t maxBodySize_ = 4 * 1024 * 1024;

    // Main thread only: requests in flight, retained until their completion runs.
    std::map<uint64_t, RefPtr<HttpRequest>> inFlight_;
    uint64_t nextId_ = 1;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Queued> queue_;
    bool working_ = false;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace engine
