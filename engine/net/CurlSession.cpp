#include "engine/net/CurlSession.h"

#include <curl/curl.h>

#include <memory>

namespace engine {
namespace {

struct BodySink {
    std::string body;
    size_t limit = 0;
    bool overflowed = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t bytes = size * count;
    if (bytes > sink->limit - sink->body.size()) {
        sink->overflowed = true;
        return 0;  // anything short of `bytes` makes curl fail the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
}

int checkCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// The outcome of a request dropped because the client is shutting down.
HttpOutcome cancelled() {
    return {-static_cast<long>(CURLE_ABORTED_BY_CALLBACK), "",
            "request dropped: the HTTP client is shutting down"};
}

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

HeaderList makeHeaderList(const std::vector<std::string>& headers) {
    curl_slist* list = nullptr;
    for (const std::string& header : headers) {
        curl_slist* grown = curl_slist_append(list, header.c_str());
        if (!grown) break;
        list = grown;
    }
    return HeaderList(list);
}

}  // namespace

CurlSession::CurlSession() : handle_(curl_easy_init()) {}

CurlSession::~CurlSession() {
    curl_easy_cleanup(handle_);
}

HttpOutcome CurlSession::perform(const HttpJob& job, const std::atomic<bool>& cancel) {
    if (cancel.load()) return cancelled();
    if (!handle_) return {-static_cast<long>(CURLE_FAILED_INIT), "", "cannot create a curl handle"};

    char errorBuffer[CURL_ERROR_SIZE] = {};
    BodySink sink;
    sink.limit = job.maxBodySize;
    HeaderList headers = makeHeaderList(job.headers);

    curl_easy_setopt(handle_, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer);
    // Signals cannot be used for time-outs from a worker thread.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    // Only web URLs, also after a redirect: URLs from a server answer must not reach local files.
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, job.followRedirects ? 1L : 0L);
    curl_easy_setopt(handle_, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT, job.connectTimeout);
    // A stall fails the transfer; a slow but moving download of a large answer does not.
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, job.readTimeout);
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers.get());
    if (job.method == HttpRequest::Method::Post) {
        curl_easy_setopt(handle_, CURLOPT_POST, 1L);
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, job.body.data());
    }
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, checkCancel);
    curl_easy_setopt(handle_, CURLOPT_XFERINFODATA, &cancel);

    CURLcode result = curl_easy_perform(handle_);
    long status = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    // The options point into this frame; the reset keeps the live connections.
    curl_easy_reset(handle_);

    if (result == CURLE_ABORTED_BY_CALLBACK) return cancelled();
    if (sink.overflowed) {
        return {-static_cast<long>(result), "",
                "answer larger than " + std::to_string(job.maxBodySize) + " bytes"};
    }
    if (result != CURLE_OK) {
        return {-static_cast<long>(result), "", errorBuffer[0] ? errorBuffer : curl_easy_strerror(result)};
    }
    std::string errorText = status >= 200 && status < 300 ? "" : "HTTP status " + std::to_string(status);
    return {status, std::move(sink.body), std::move(errorText)};
}

}  // namespace engine
