// HttpResponse: the outcome of one HttpRequest, handed to its completion on the main thread.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpResponse : public Ref {
public:
    // `statusCode` is the HTTP status, or negative when no HTTP answer arrived (connection refused
    // or reset, name lookup, TLS, time-out, body over the size cap).
    HttpResponse(HttpRequest* request, long statusCode, std::string body, std::string errorText);

    HttpRequest* request() const { return request_.get(); }
    // An HTTP answer arrived and its status is 2xx.
    bool succeeded() const { return statusCode_ >= 200 && statusCode_ < 300; }
    long statusCode() const { return statusCode_; }
    // The answer's body as received; empty when no HTTP answer arrived.
    const std::string& body() const { return body_; }
    // Why the request did not succeed; empty on success.
    const std::string& errorText() const { return errorText_; }

private:
    RefPtr<HttpRequest> request_;
    long statusCode_;
    std::string body_;
    std::string errorText_;
};

}  // namespace engine
