// The HTTP client's transfers in a browser page: the same CurlSession the desktop has, carried out
// by the browser (Emscripten's fetch, a synchronous XMLHttpRequest on the client's worker thread)
// instead of libcurl. Failures keep libcurl's negative codes and texts, so the clients above log
// and handle them as on the desktop. What the browser does not let a page choose: redirects are
// always followed, and the time-out covers the whole transfer (connect plus read time).
#include <curl/curl.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

#include "engine/net/CurlSession.h"

namespace engine {
namespace {

HttpOutcome cancelled() {
    return {-static_cast<long>(CURLE_ABORTED_BY_CALLBACK), "",
            "request dropped: the HTTP client is shutting down"};
}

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

}  // namespace

// No libcurl handle: the browser keeps its own connections alive.
CurlSession::CurlSession() : handle_(nullptr) {}

CurlSession::~CurlSession() {
    (void)handle_;
}

HttpOutcome CurlSession::perform(const HttpJob& job, const std::atomic<bool>& cancel) {
    if (cancel.load()) return cancelled();
    if (std::strncmp(job.url.c_str(), "http://", 7) != 0 && std::strncmp(job.url.c_str(), "https://", 8) != 0)
        return curlFailure(CURLE_UNSUPPORTED_PROTOCOL);
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, job.method == HttpRequest::Method::Post ? "POST" : "GET");
    attributes.attributes =
        EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attributes.timeoutMSecs = static_cast<unsigned long>((job.connectTimeout + job.readTimeout) * 1000);
    std::vector<std::string> storage;
    std::vector<const char*> headers = headerList(job.headers, storage);
    attributes.requestHeaders = headers.data();
    if (job.method == HttpRequest::Method::Post) {
        attributes.requestData = job.body.data();
        attributes.requestDataSize = job.body.size();
    }
    std::unique_ptr<emscripten_fetch_t, FetchCloser> fetch(emscripten_fetch(&attributes, job.url.c_str()));
    if (!fetch) return curlFailure(CURLE_FAILED_INIT);
    if (cancel.load()) return cancelled();
    const long status = fetch->status;
    // The browser tells a page nothing more of a failed connection than that it failed (status
    // 0): a time-out shows as the time running out, anything else as no connection.
    if (status == 0)
        return curlFailure(fetch->readyState == 4 ? CURLE_COULDNT_CONNECT : CURLE_OPERATION_TIMEDOUT);
    if (fetch->numBytes > job.maxBodySize) {
        return {-static_cast<long>(CURLE_WRITE_ERROR), "",
                "answer larger than " + std::to_string(job.maxBodySize) + " bytes"};
    }
    std::string body(fetch->data, static_cast<size_t>(fetch->numBytes));
    std::string errorText = status >= 200 && status < 300 ? "" : "HTTP status " + std::to_string(status);
    return {status, std::move(body), std::move(errorText)};
}

}  // namespace engine
