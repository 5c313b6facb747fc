// The outcomes both sessions (libcurl's, and the browser's in the web build) give, so the clients
// above see the same codes and texts on every platform.
#include <curl/curl.h>

#include "engine/net/CurlSession.h"

namespace engine {

HttpOutcome CurlSession::cancelled() {
    return {-static_cast<long>(CURLE_ABORTED_BY_CALLBACK), "",
            "request dropped: the HTTP client is shutting down"};
}

HttpOutcome CurlSession::tooLarge(long code, size_t limit) {
    return {-code, "", "answer larger than " + std::to_string(limit) + " bytes"};
}

HttpOutcome CurlSession::answered(long status, std::string body) {
    std::string errorText = status >= 200 && status < 300 ? "" : "HTTP status " + std::to_string(status);
    return {status, std::move(body), std::move(errorText)};
}

}  // namespace engine
