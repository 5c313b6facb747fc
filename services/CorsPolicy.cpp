#include "services/CorsPolicy.h"

#include "services/JsonReply.h"

namespace services {

bool CorsPolicy::allows(const HttpRequest& request) const {
    return !origin_.empty() && request.header("Origin") == origin_;
}

bool CorsPolicy::answerPreflight(const HttpRequest& request, HttpResponse& response) const {
    if (request.method != "OPTIONS" || !request.hasHeader("Origin") ||
        !request.hasHeader("Access-Control-Request-Method"))
        return false;
    if (!allows(request)) {
        replyError(response, 403, "origin not allowed");
        return true;
    }
    response.status = 204;
    response.setHeader("Access-Control-Allow-Methods", "GET, HEAD, POST");
    response.setHeader("Access-Control-Allow-Headers", "Content-Type");
    response.setHeader("Access-Control-Max-Age", "600");
    decorate(request, response);
    return true;
}

void CorsPolicy::decorate(const HttpRequest& request, HttpResponse& response) const {
    if (origin_.empty()) return;
    response.setHeader("Vary",
                       response.header("Vary").empty() ? "Origin" : response.header("Vary") + ", Origin");
    if (allows(request)) response.setHeader("Access-Control-Allow-Origin", origin_);
}

std::string CorsPolicy::check(const std::string& origin) {
    const size_t scheme = origin.find("://");
    if (scheme == std::string::npos ||
        (origin.compare(0, scheme, "http") != 0 && origin.compare(0, scheme, "https") != 0))
        return "--allow-origin wants http://HOST[:PORT] or https://HOST[:PORT]";
    const std::string authority = origin.substr(scheme + 3);
    if (authority.empty() || authority.find_first_of("/?#@ *") != std::string::npos)
        return "--allow-origin wants an origin only (scheme, host and port; no path or \"*\")";
    for (char c : origin)
        if (c >= 'A' && c <= 'Z') return "--allow-origin wants the origin in lower case, as browsers send it";
    return "";
}

}  // namespace services
