#include "services/Router.h"

#include "services/JsonReply.h"
#include "services/RequestError.h"

namespace services {

namespace {

std::string routeMethod(const std::string& method) {
    return method == "HEAD" ? "GET" : method;
}

}  // namespace

void Router::add(const std::string& method, const std::string& path, Handler handler, Runs runs) {
    routes_[path][method] = Route{std::move(handler), runs};
}

const Router::Route* Router::find(const HttpRequest& request) const {
    const auto path = routes_.find(request.path);
    if (path == routes_.end()) return nullptr;
    const auto route = path->second.find(routeMethod(request.method));
    return route == path->second.end() ? nullptr : &route->second;
}

Router::Runs Router::runsFor(const HttpRequest& request) const {
    const Route* route = find(request);
    return route ? route->runs : Runs::atOnce;
}

void Router::dispatch(const HttpRequest& request, HttpResponse& response, std::string& failure) const {
    const Route* route = find(request);
    const auto path = routes_.find(request.path);
    const bool fileRequest = routeMethod(request.method) == "GET" && fallback_;
    if (!route && path == routes_.end() && !fileRequest) {
        replyError(response, 404, "not found");
        return;
    }
    if (!route && path != routes_.end()) {
        std::string allow;
        for (const auto& [known, unused] : path->second) allow += (allow.empty() ? "" : ", ") + known;
        response.setHeader("Allow", allow);
        replyError(response, 405, "method not allowed");
        return;
    }
    try {
        (route ? route->handler : fallback_)(request, response);
    } catch (const RequestError& error) {
        for (const auto& [name, value] : error.headers()) response.setHeader(name, value);
        replyError(response, error.status(), error.what());
    } catch (const std::exception& error) {
        failure = error.what();
        replyError(response, 500, "internal error");
    }
}

}  // namespace services
