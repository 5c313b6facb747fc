#include "services/Router.h"

#include <httplib.h>

#include "services/JsonReply.h"
#include "services/RequestError.h"
#include "services/Store.h"

namespace services {

void Router::add(const std::string& method, const std::string& path, Handler handler) {
    routes_[path][method] = std::move(handler);
}

void Router::dispatch(const httplib::Request& request, httplib::Response& response,
                      std::string& failure) const {
    const auto path = routes_.find(request.path);
    if (path == routes_.end()) {
        replyError(response, 404, "not found");
        return;
    }
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    const auto route = path->second.find(method);
    if (route == path->second.end()) {
        std::string allow;
        for (const auto& [known, handler] : path->second) allow += (allow.empty() ? "" : ", ") + known;
        response.set_header("Allow", allow);
        replyError(response, 405, "method not allowed");
        return;
    }
    try {
        route->second(request, response);
    } catch (const RequestError& error) {
        replyError(response, error.status(), error.what());
    } catch (const StoreUnavailable& error) {
        failure = error.what();
        response.set_header("Retry-After", "1");
        replyError(response, 503, "the store is unavailable, try again later");
    } catch (const std::exception& error) {
        failure = error.what();
        replyError(response, 500, "internal error");
    }
}

}  // namespace services
