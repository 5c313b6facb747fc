/*
 * Looks a request up by exact path and then by method, and turns the outcome into a response. The
 * caller first gets a Match, which points into the route table, and then hands it to dispatch()
 * with the same request. Whatever standard exception a handler throws ends there as a status and a
 * JSON error.
 */
#include "services/Router.h"

#include "services/JsonReply.h"
#include "services/RequestError.h"
#include "services/Store.h"

namespace services {

namespace {

std::string routeMethod(const std::string& method) {
    return method == "HEAD" ? "GET" : method;
}

}  // namespace

void Router::add(const std::string& method, const std::string& path, Handler handler, Runs runs) {
    // Adding the same path and method again replaces the earlier route.
    routes_[path][method] = Route{std::move(handler), runs};
}

Router::Match Router::match(const HttpRequest& request) const {
    const auto path = routes_.find(request.path);
    if (path == routes_.end()) return {};
    const auto route = path->second.find(routeMethod(request.method));
    return {route == path->second.end() ? nullptr : &route->second, &path->second};
}

void Router::dispatch(const Match& match, const HttpRequest& request, HttpResponse& response,
                      std::string& failure) const {
    const Route* route = match.route;
    const bool fileRequest = routeMethod(request.method) == "GET" && fallback_;
    if (!route && !match.path && !fileRequest) {
        replyError(response, 404, "not found");
        return;
    }
    // A known path never reaches the fallback: a GET for a path that has only a POST route gets
    // 405 with "Allow: POST".
    if (!route && match.path) {
        std::string allow;
        for (const auto& [known, unused] : *match.path) allow += (allow.empty() ? "" : ", ") + known;
        response.setHeader("Allow", allow);
        replyError(response, 405, "method not allowed");
        return;
    }
    try {
        (route ? route->handler : fallback_)(request, response);
    } catch (const RequestError& error) {
        for (const auto& [name, value] : error.headers()) response.setHeader(name, value);
        replyError(response, error.status(), error.what());
    } catch (const StoreUnavailable& error) {
        failure = error.what();
        response.setHeader("Retry-After", "1");
        replyError(response, 503, "the store is unavailable, try again later");
    } catch (const std::exception& error) {
        failure = error.what();
        replyError(response, 500, "internal error");
    }
}

}  // namespace services
