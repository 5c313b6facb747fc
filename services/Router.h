// Router: the table of (method, path) routes the services add, and the one place a request is
// answered: its handler, 405 with "Allow" for a known path asked with another method, 404 for an
// unknown path (or the fallback, which serves files). A handler refuses with RequestError; a
// store that cannot serve now becomes 503 with Retry-After, any other failure 500.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "services/HttpMessage.h"

namespace services {

class Router {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    // Where a handler runs: one that may wait on the store runs on the server's workers, so a
    // slow database never holds up the connections; one that never waits runs at once.
    enum class Runs { onWorkers, atOnce };

    // `method` is "GET" or "POST" (a GET route answers HEAD too); `path` is matched exactly.
    void add(const std::string& method, const std::string& path, Handler handler,
             Runs runs = Runs::onWorkers);
    // Answers GET and HEAD of every path no route names; runs at once.
    void setFallback(Handler handler) { fallback_ = std::move(handler); }

private:
    struct Route {
        Handler handler;
        Runs runs;
    };
    using Methods = std::map<std::string, Route>;

public:
    // A request's place in the table, looked up once: its route, else the routes of its path (405),
    // else neither (the fallback or 404). Valid while no route is added.
    struct Match {
        const Route* route = nullptr;
        const Methods* path = nullptr;
        Runs runs() const { return route ? route->runs : Runs::atOnce; }
    };
    Match match(const HttpRequest& request) const;
    // Never throws. When the answer is 500 or 503, `failure` gets the reason for the log line.
    void dispatch(const Match& match, const HttpRequest& request, HttpResponse& response,
                  std::string& failure) const;

private:
    std::map<std::string, Methods> routes_;  // path -> method -> route
    Handler fallback_;
};

}  // namespace services
