// HttpRequest: one asynchronous HTTP request (method, URL, body, headers, tag, completion) for
// HttpClient. Fill it in on the main thread and do not change it after sending.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Method { Get, Post };
    using Completion = Callback<void(HttpClient*, HttpResponse*)>;

    // Released at the end of the frame unless retained; the client retains it while it is in flight.
    static HttpRequest* create();

    void setMethod(Method method) { method_ = method; }
    Method method() const { return method_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }
    // Bytes sent as the body of a POST, exactly as given (no terminating zero is added).
    void setBody(std::string body) { body_ = std::move(body); }
    const std::string& body() const { return body_; }
    // Extra header lines such as "Content-Type: application/json".
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& headers() const { return headers_; }

    // On by default. Off, a redirect is the answer itself: a request whose URL was checked
    // before sending cannot be carried on to another host or scheme.
    void setFollowRedirects(bool follow) { followRedirects_ = follow; }
    bool followsRedirects() const { return followRedirects_; }

    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& tag() const { return tag_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    const Completion& completion() const { return completion_; }

private:
    Method method_ = Method::Get;
    std::string url_;
    std::string body_;
    std::vector<std::string> headers_;
    bool followRedirects_ = true;
    std::string tag_;
    Completion completion_;
};

}  // namespace engine
