// The HTTP client's transfers in a browser page: the same CurlSession the desktop has, carried out
// by the browser (Emscripten's fetch, a synchronous XMLHttpRequest on a thread of its own for each
// transfer, so a slow answer holds up no other) instead of libcurl. Failures keep libcurl's
// negative codes and texts, so the clients above log and handle them as on the desktop. What the
// browser does not let a page choose: redirects are always followed.
#include <curl/curl.h>
#include <emscripten/fetch.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/CurlSession.h"

namespace engine {
namespace {

HttpOutcome curlFailure(CURLcode code) {
    return {-static_cast<long>(code), "", curl_easy_strerror(code)};
}

struct FetchCloser {
    void operator()(emscripten_fetch_t* fetch) const { emscripten_fetch_close(fetch); }
};

// "Name: value" lines as the fetch's name, value, ..., null list (pointing into `storage`).
std::vector<const char*> headerList(const std::vector<std::string>& headers,
                                    std::vector<std::string>& storage) {
    for (const std::string& header : headers) {
        const size_t colon = header.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        const size_t value = header.find_first_not_of(' ', colon + 1);
        storage.push_back(header.substr(0, colon));
        storage.push_back(value == std::string::npos ? "" : header.substr(value));
    }
    std::vector<const char*> list;
    for (const std::string& part : storage) list.push_back(part.c_str());
    list.push_back(nullptr);
    return list;
}

// One browser request, start to end: the whole exchange within the job's time-out.
HttpOutcome fetchOnce(const HttpJob& job) {
    if (std::strncmp(job.url.c_str(), "http://", 7) != 0 && std::strncmp(job.url.c_str(), "https://", 8) != 0)
        return curlFailure(CURLE_UNSUPPORTED_PROTOCOL);
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, job.method == HttpRequest::Method::Post ? "POST" : "GET");
    attributes.attributes =
        EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attributes.timeoutMSecs = static_cast<unsigned long>(job.timeout * 1000);
    std::vector<std::string> storage;
    std::vector<const char*> headers = headerList(job.headers, storage);
    attributes.requestHeaders = headers.data();
    if (job.method == HttpRequest::Method::Post) {
        attributes.requestData = job.body.data();
        attributes.requestDataSize = job.body.size();
    }
    std::unique_ptr<emscripten_fetch_t, FetchCloser> fetch(emscripten_fetch(&attributes, job.url.c_str()));
    if (!fetch) return curlFailure(CURLE_FAILED_INIT);
    const long status = fetch->status;
    // The browser tells a page nothing more of a failed connection than that it failed (status
    // 0): a time-out shows as the time running out, anything else as no connection.
    if (status == 0)
        return curlFailure(fetch->readyState == 4 ? CURLE_COULDNT_CONNECT : CURLE_OPERATION_TIMEDOUT);
    if (fetch->numBytes > job.maxBodySize) return CurlSession::tooLarge(CURLE_WRITE_ERROR, job.maxBodySize);
    return CurlSession::answered(status, std::string(fetch->data, static_cast<size_t>(fetch->numBytes)));
}

// Transfers end on their own threads; advance() waits here for one to end or for wakeUp().
std::mutex endedLock;
std::condition_variable ended;
uint64_t endings = 0;

void signalEnding() {
    {
        std::lock_guard<std::mutex> lock(endedLock);
        ++endings;
    }
    ended.notify_all();
}

}  // namespace

struct CurlSession::Transfer {
    // Shared with the transfer's thread, which may outlive a cancelled transfer.
    struct Result {
        std::mutex lock;
        bool done = false;
        HttpOutcome outcome;
    };
    uint64_t id = 0;
    std::shared_ptr<Result> result = std::make_shared<Result>();

    bool take(HttpOutcome& outcome) {
        std::lock_guard<std::mutex> lock(result->lock);
        if (!result->done) return false;
        outcome = std::move(result->outcome);
        return true;
    }
};

// No libcurl handle: the browser keeps its own connections alive.
CurlSession::CurlSession() : multi_(nullptr) {}

CurlSession::~CurlSession() = default;

void CurlSession::add(uint64_t id, const HttpJob& job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    std::shared_ptr<Transfer::Result> result = transfer->result;
    try {
        std::thread([job, result] {
            HttpOutcome outcome = fetchOnce(job);
            {
                std::lock_guard<std::mutex> lock(result->lock);
                result->outcome = std::move(outcome);
                result->done = true;
            }
            signalEnding();
        }).detach();
    } catch (const std::system_error&) {
        failed_.emplace_back(id, curlFailure(CURLE_FAILED_INIT));
        return;
    }
    CURL* key = transfer.get();
    transfers_.emplace(key, std::move(transfer));
}

void CurlSession::advance(int waitMs, const Finished& finished) {
    const auto handOver = [&] {
        bool any = !failed_.empty();
        for (auto& [id, outcome] : failed_) finished(id, std::move(outcome));
        failed_.clear();
        for (auto it = transfers_.begin(); it != transfers_.end();) {
            HttpOutcome outcome;
            if (!it->second->take(outcome)) {
                ++it;
                continue;
            }
            finished(it->second->id, std::move(outcome));
            it = transfers_.erase(it);
            any = true;
        }
        return any;
    };
    std::unique_lock<std::mutex> lock(endedLock);
    const uint64_t seen = endings;
    lock.unlock();
    if (handOver() || transfers_.empty()) return;
    lock.lock();
    ended.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return endings != seen; });
    lock.unlock();
    handOver();
}

void CurlSession::cancelAll(const Finished& finished) {
    for (auto& [id, outcome] : failed_) finished(id, std::move(outcome));
    failed_.clear();
    // A browser request cannot be stopped from its thread; its answer is dropped when it comes.
    for (auto& [key, transfer] : transfers_) finished(transfer->id, cancelled());
    transfers_.clear();
}

void CurlSession::wakeUp() {
    signalEnding();
}

}  // namespace engine
