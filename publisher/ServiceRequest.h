// ServiceRequest: how the publisher library's clients reach their services. A service is off while
// its root address (a setting) is empty: its URL is then empty too, and a request to it fails at
// once (a negative status) without touching the network, so the caller's failure path runs.
#pragma once

#include <string>

#include "engine/net/HttpRequest.h"

namespace Corvane {

class ServiceRequest {
public:
    // root + path, or "" when root is "".
    static std::string url(const std::string& root, const char* path);

    // Sends through the engine's shared client; `completion` runs once on the main thread.
    static void get(const std::string& url, const engine::HttpRequest::Completion& completion);
    // The body goes out as it stands, labelled as JSON.
    static void postJson(const std::string& url, std::string body,
                         const engine::HttpRequest::Completion& completion);
};

}  // namespace Corvane
