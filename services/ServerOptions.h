// ServerOptions: the command line of `pegloom-services` (see usage()).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/ConnectionLimits.h"
#include "services/RateLimiter.h"

namespace services {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string sqlitePath = "./pegloom-services.sqlite";
    std::string postgres;     // a libpq connection string; when set, used instead of the file
    std::string events;       // the promotion events file; "" answers [] to every app
    std::string banners;      // the folder served under /banners/; "" serves none
    std::string web;          // the built web game's folder, served as static files; "" serves none
    std::string allowOrigin;  // the one other origin whose pages may call the services; "" none
    RateLimits rateLimits = RateLimits::defaults();
    ConnectionLimits connections;
    size_t workers = 32;  // threads for the requests that use the store

    static const char* usage();
    // The options, or none with `error` saying what is wrong.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
};

}  // namespace services
