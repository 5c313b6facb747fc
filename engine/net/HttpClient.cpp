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
    if (session_) session_->wakeUp();
    if (worker_.joinable()) worker_.join();
    session_.reset();
    if (curlStarted_) curl_global_cleanup();
}

// ---- Settings ----

void HttpClient::setConnectTimeout(long seconds) {
    connectTimeout_ = std::max(1L, seconds);
}

void HttpClient::setTimeout(long seconds) {
    timeout_ = std::max(1L, seconds);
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
                connectTimeout_,   timeout_,       maxBodySize_,    request->followsRedirects()};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({id, std::move(job)});
        startWorker();
    }
    wake_.notify_one();
    session_->wakeUp();
}

void HttpClient::waitForWorker() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void HttpClient::startWorker() {
    if (worker_.joinable()) return;
    session_ = std::make_unique<CurlSession>();
    worker_ = std::thread([this] { work(); });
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

void HttpClient::post(uint64_t id, HttpOutcome outcome) {
    MainThreadQueue::shared().post(
        [this, id, outcome = std::move(outcome)]() mutable { complete(id, std::move(outcome)); });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
    }
    idle_.notify_all();
}

void HttpClient::work() {
    const CurlSession::Finished finished = [this](uint64_t id, HttpOutcome outcome) {
        post(id, std::move(outcome));
    };
    // A wait on the network ends early when a request arrives, so this only bounds how long a
    // wake-up may go unnoticed.
    constexpr int kWaitMs = 1000;
    for (;;) {
        std::deque<Queued> arrived;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || session_->running() > 0; });
            arrived.swap(queue_);
            running_ += arrived.size();
        }
        // Once stopping, every request left is answered at once instead of being carried out.
        if (stopping_) {
            for (Queued& queued : arrived) post(queued.id, CurlSession::cancelled());
            session_->cancelAll(finished);
            return;
        }
        for (Queued& queued : arrived) session_->add(queued.id, queued.job);
        session_->advance(kWaitMs, finished);
    }
}

}  // namespace engine
