// Router: the table of (method, path) routes the services add, and the one place a request is
// answered: its handler, 405 with "Allow" for a known path asked with another method, 404 for an
// unknown path. A handler refuses with RequestError; a store that cannot serve now becomes 503
// with Retry-After, any other store failure 500.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace services {

class Router {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // `method` is "GET" or "POST" (a GET route answers HEAD too); `path` is matched exactly.
    void add(const std::string& method, const std::string& path, Handler handler);

    // Never throws. When the answer is 500 or 503, `failure` gets the reason for the log line.
    void dispatch(const httplib::Request& request, httplib::Response& response, std::string& failure) const;

private:
    std::map<std::string, std::map<std::string, Handler>> routes_;  // path -> method -> handler
};

}  // namespace services
