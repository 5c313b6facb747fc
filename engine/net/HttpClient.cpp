#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpResponse.h"

namespace engine {

HttpClient& HttpClient::shared() {
    return EngineContext::current().get<HttpClient>();
}

HttpClient::HttpClient() {
    // Touching the queue first makes it outlive the client, so the worker can post until joined.
    MainThreadQueue::shared();
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    if (curlStarted_) curl_global_cleanup();
}

// ---- Settings ----

void HttpClient::setConnectTimeout(long seconds) {
    connectTimeout_ = std::max(1L, seconds);
}

void HttpClient::setReadTimeout(long seconds) {
    readTimeout_ = std::max(1L, seconds);
}

std::string HttpClient::escape(const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) return {};
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// ---- Sending (main thread) ----

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // libcurl and its TLS library start on the first request, not with the client: a game that
    // asks nothing of the network (the headless runner waits on the client every frame) never
    // pays for them.
    if (!curlStarted_) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        curlStarted_ = true;
    }
    uint64_t id = nextId_++;
    inFlight_.emplace(id, request);
    HttpJob job{request->method(), request->url(), request->body(), request->headers(),
                connectTimeout_,   readTimeout_,   maxBodySize_,    request->followsRedirects()};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({id, std::move(job)});
        startWorker();
    }
    wake_.notify_one();
}

void HttpClient::waitForWorker() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !working_; });
}

void HttpClient::startWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
}

void HttpClient::complete(uint64_t id, HttpOutcome outcome) {
    auto found = inFlight_.find(id);
    if (found == inFlight_.end()) return;
    RefPtr<HttpRequest> request = std::move(found->second);
    inFlight_.erase(found);
    auto* response = new HttpResponse(request.get(), outcome.statusCode, std::move(outcome.body),
                                      std::move(outcome.errorText));
    if (request->completion()) request->completion()(this, response);
    response->release();
}

// ---- Worker thread ----

void HttpClient::work() {
    CurlSession session;
    for (;;) {
        Queued next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            next = std::move(queue_.front());
            queue_.pop_front();
            working_ = true;
        }
        // Once stopping, the rest of the queue is answered at once instead of being carried out.
        HttpOutcome outcome = session.perform(next.job, stopping_);
        MainThreadQueue::shared().post([this, id = next.id, outcome = std::move(outcome)]() mutable {
            complete(id, std::move(outcome));
        });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            working_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace engine
