// CurlSession: carries out HTTP transfers with libcurl's multi interface on the client's worker
// thread, all of them at once, so a slow answer never holds up another. It works on plain copies
// of the requests so the worker never touches reference-counted objects.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

typedef void CURL;
typedef void CURLM;

namespace engine {

// Everything the worker needs to know about one request, copied on the main thread at send time.
// The time limits are the whole contract of a request's duration, whoever carries it out.
struct HttpJob {
    HttpRequest::Method method = HttpRequest::Method::Get;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    // Seconds for name lookup, connecting and the TLS handshake.
    long connectTimeout = 0;
    // Seconds for the whole exchange, from the start of the transfer to the last byte of the
    // answer (connecting included): a server that dribbles bytes cannot stretch it.
    long timeout = 0;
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
    using Finished = std::function<void(uint64_t id, HttpOutcome outcome)>;

    // Call after curl_global_init.
    CurlSession();
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    // Worker thread. Starts a transfer; it runs during later calls of advance().
    void add(uint64_t id, const HttpJob& job);
    // Transfers started and not yet handed to `finished`.
    size_t running() const { return transfers_.size() + failed_.size(); }
    // Worker thread. Moves every transfer on, hands each that ended to `finished`, then waits at
    // most `waitMs` for network activity or wakeUp() while any transfer is left.
    void advance(int waitMs, const Finished& finished);
    // Ends every transfer at once as dropped.
    void cancelAll(const Finished& finished);
    // Any thread: ends the current or the next wait of advance() early.
    void wakeUp();

    // The outcome of a request dropped because the client is shutting down.
    static HttpOutcome cancelled();
    // An answer past the job's body limit (`code`: the transfer's libcurl code).
    static HttpOutcome tooLarge(long code, size_t limit);
    // A complete answer: any status but 2xx carries "HTTP status N".
    static HttpOutcome answered(long status, std::string body);

private:
    struct Transfer;

    void finish(CURL* handle, int result, const Finished& finished);

    CURLM* multi_;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<uint64_t, HttpOutcome>> failed_;  // could not start
};

}  // namespace engine
