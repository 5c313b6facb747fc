// Router: the table of (method, path) routes the services add, and the one place a request is
// answered: its handler, 405 with "Allow" for a known path asked with another method, 404 for an
// unknown path (or the fallback, which serves files). A handler refuses with RequestError; any
// other failure becomes 500.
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

    Runs runsFor(const HttpRequest& request) const;
    // Never throws. When the answer is 500, `failure` gets the reason for the log line.
    void dispatch(const HttpRequest& request, HttpResponse& response, std::string& failure) const;

private:
    struct Route {
        Handler handler;
        Runs runs;
    };
    const Route* find(const HttpRequest& request) const;

    std::map<std::string, std::map<std::string, Route>> routes_;  // path -> method -> route
    Handler fallback_;
};

}  // namespace services
