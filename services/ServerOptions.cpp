#include "services/ServerOptions.h"

#include <charconv>

namespace services {

namespace {

// "HOST:PORT", the host bracketed when it is an IPv6 address ("[::1]:8080").
bool parseListen(const std::string& text, std::string& host, int& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) return false;
    const std::string digits = text.substr(colon + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size() && port >= 0 &&
           port <= 65535;
}

}  // namespace

const char* ServerOptions::usage() {
    return "usage: pegloom-services [--listen HOST:PORT] [--db FILE | --postgres CONNINFO] [--events FILE]\n"
           "                        [--banners DIR] [--pg-pool N] [--score-bounds FILE]\n"
           "       pegloom-services analytics-summary [--db FILE | --postgres CONNINFO]\n"
           "       pegloom-services admin COMMAND ... [--db FILE | --postgres CONNINFO]\n"
           "  --listen HOST:PORT   address to serve on (default 127.0.0.1:8080; port 0 picks a free one)\n"
           "  --db FILE            SQLite file of the store (default ./pegloom-services.sqlite)\n"
           "  --postgres CONNINFO  PostgreSQL connection string instead of the file\n"
           "  --events FILE        the promotion events per app (see the README)\n"
           "  --banners DIR        banner pictures served under /banners/\n"
           "  --pg-pool N          PostgreSQL connections open at once (default 32)\n"
           "  --score-bounds FILE  the scores each leaderboard accepts (see the README)\n"
           "  analytics-summary    prints the analytics documents and devices per app and day\n"
           "  admin                lists, removes and blocks leaderboard entries (admin --help)\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    bool sawDb = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name != "--listen" && name != "--db" && name != "--postgres" && name != "--events" &&
            name != "--banners" && name != "--pg-pool" && name != "--score-bounds") {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (name == "--listen") {
            if (!parseListen(value, options.host, options.port)) {
                error = "--listen wants HOST:PORT";
                return std::nullopt;
            }
        } else if (name == "--db") {
            if (value.empty()) {
                error = "--db needs a file name";
                return std::nullopt;
            }
            options.sqlitePath = value;
            sawDb = true;
        } else if (name == "--pg-pool") {
            const auto [end, failed] =
                std::from_chars(value.data(), value.data() + value.size(), options.postgresPool);
            if (value.empty() || failed != std::errc() || end != value.data() + value.size() ||
                options.postgresPool < 1 || options.postgresPool > 1000) {
                error = "--pg-pool wants a number of connections from 1 to 1000";
                return std::nullopt;
            }
        } else if (name == "--events" || name == "--banners" || name == "--score-bounds") {
            if (value.empty()) {
                error = name + " needs a " + (name == "--banners" ? "folder" : "file name");
                return std::nullopt;
            }
            (name == "--events"    ? options.events
             : name == "--banners" ? options.banners
                                   : options.scoreBounds) = value;
        } else {
            if (value.empty()) {
                error = "--postgres needs a connection string";
                return std::nullopt;
            }
            options.postgres = value;
        }
    }
    if (sawDb && !options.postgres.empty()) {
        error = "--db and --postgres exclude each other";
        return std::nullopt;
    }
    return options;
}

}  // namespace services
