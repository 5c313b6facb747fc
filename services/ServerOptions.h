// ServerOptions: the command line of `pegloom-services`:
//   pegloom-services [--listen HOST:PORT] [--db FILE | --postgres CONNINFO] [--events FILE]
//                    [--banners DIR] [--pg-pool N] [--score-bounds FILE]
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace services {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string sqlitePath = "./pegloom-services.sqlite";
    std::string postgres;      // a libpq connection string; when set, used instead of the file
    std::string events;        // the promotion events file; "" answers [] to every app
    std::string banners;       // the folder served under /banners/; "" serves none
    size_t postgresPool = 32;  // PostgreSQL connections open at once
    std::string scoreBounds;   // the leaderboard's per-board score bounds; "" bounds none

    static const char* usage();
    // The options, or none with `error` saying what is wrong.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
};

}  // namespace services
