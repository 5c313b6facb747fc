// CorsPolicy: lets a web game served from another origin (`--allow-origin ORIGIN`) call the
// services: its preflight (OPTIONS with Access-Control-Request-Method) is answered 204 with the
// methods and headers the game's requests use, and every answer to that origin names it in
// Access-Control-Allow-Origin. Any other origin gets no such header (and 403 for a preflight),
// so browsers keep other sites' pages from the players' data.
#pragma once

#include <string>

#include "services/HttpMessage.h"

namespace services {

class CorsPolicy {
public:
    // `origin` "" allows no other origin.
    explicit CorsPolicy(std::string origin) : origin_(std::move(origin)) {}

    // True when `request` is a preflight; `response` then holds the whole answer.
    bool answerPreflight(const HttpRequest& request, HttpResponse& response) const;
    // Adds the headers an answer to an allowed origin carries.
    void decorate(const HttpRequest& request, HttpResponse& response) const;

    // "" when `origin` is a valid --allow-origin value ("http(s)://host[:port]"), else why not.
    static std::string check(const std::string& origin);

private:
    bool allows(const HttpRequest& request) const;

    std::string origin_;
};

}  // namespace services
