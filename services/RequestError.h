// RequestError: thrown by a route handler to refuse a request; the router answers with its
// status, its headers (a 429's Retry-After) and a short JSON error, and nothing the handler began
// is kept.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace services {

class RequestError : public std::runtime_error {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    RequestError(int status, const std::string& message, Headers headers = {})
        : std::runtime_error(message), status_(status), headers_(std::move(headers)) {}
    int status() const { return status_; }
    const Headers& headers() const { return headers_; }

private:
    int status_;
    Headers headers_;
};

}  // namespace services
