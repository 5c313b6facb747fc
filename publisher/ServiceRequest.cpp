/*
 * Builds service addresses and hands GET and JSON POST requests to the shared HTTP client, with
 * results arriving through the completion.
 */
#include "publisher/ServiceRequest.h"

#include "engine/net/HttpClient.h"

namespace Corvane {

std::string ServiceRequest::url(const std::string& root, const char* path) {
    // The parts are joined without a separator, so one of them must bring the slash.
    return root.empty() ? std::string() : root + path;
}

void ServiceRequest::get(const std::string& url, const engine::HttpRequest::Completion& completion) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setCompletion(completion);
    engine::HttpClient::shared().send(request);
}

void ServiceRequest::postJson(const std::string& url, std::string body,
                              const engine::HttpRequest::Completion& completion) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setMethod(engine::HttpRequest::Method::Post);
    request->setUrl(url);
    request->setHeaders({"Content-Type: application/json"});
    // `body` is this function's own copy, so it can be moved instead of copied again.
    request->setBody(std::move(body));
    request->setCompletion(completion);
    engine::HttpClient::shared().send(request);
}

}  // namespace Corvane
