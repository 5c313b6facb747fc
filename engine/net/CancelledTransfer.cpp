// The one outcome both sessions (libcurl's, and the browser's in the web build) give a request
// dropped at shutdown, so the clients above see the same code and text on every platform.
#include <curl/curl.h>

#include "engine/net/CurlSession.h"

namespace engine {

HttpOutcome CurlSession::cancelled() {
    return {-static_cast<long>(CURLE_ABORTED_BY_CALLBACK), "",
            "request dropped: the HTTP client is shutting down"};
}

}  // namespace engine
