// CurlSession: carries out HTTP transfers with libcurl on the client's worker thread. It works on
// plain copies of the requests so the worker never touches reference-counted objects.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

typedef void CURL;

namespace engine {

// Everything the worker needs to know about one request, copied on the main thread at send time.
struct HttpJob {
    HttpRequest::Method method = HttpRequest::Method::Get;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    long connectTimeout = 0;
    long readTimeout = 0;
    size_t maxBodySize = 0;
    bool followRedirects = true;
};

struct HttpOutcome {
    long statusCode = 0;
    std::string body;
    std::string errorText;
};

class CurlSession {
public:
    CurlSession();
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    // Blocks until the transfer ends. Setting `cancel` aborts it with a negative status.
    HttpOutcome perform(const HttpJob& job, const std::atomic<bool>& cancel);

private:
    // One handle for every transfer keeps connections alive between requests to the same host.
    CURL* handle_;
};

}  // namespace engine
