// RequestError: thrown by a route handler to refuse a request; the router answers with its
// status and a short JSON error, and nothing the handler began is kept.
#pragma once

#include <stdexcept>
#include <string>

namespace services {

class RequestError : public std::runtime_error {
public:
    RequestError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

}  // namespace services
