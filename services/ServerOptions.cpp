/*
 * Turns the command line into a ServerOptions by way of a table from option name to a small
 * function that checks one value and stores it. parse() walks the arguments as name and value
 * pairs and runs the matching function on a local ServerOptions that starts with the header's
 * defaults. Such a function answers an empty string for success, or a phrase without the option's
 * name, which parse() then puts in front. The first error ends the walk, so half-filled options
 * never reach the caller.
 */
#include "services/ServerOptions.h"

#include <charconv>
#include <functional>
#include <map>

#include "services/CorsPolicy.h"

namespace services {

namespace {

// "HOST:PORT", the host bracketed when it is an IPv6 address ("[::1]:8080").
bool parseListen(const std::string& text, std::string& host, int& port) {
    // Splitting at the last colon keeps those inside an IPv6 address with the host: "[::1]:8080"
    // gives "[::1]" and "8080", and the brackets are then stripped to leave "::1".
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) return false;
    const std::string digits = text.substr(colon + 1);
    // from_chars stops at the first character that is no digit, so the comparison with the end
    // refuses "80x". A minus sign does parse into an int, hence the test for port >= 0.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size() && port >= 0 &&
           port <= 65535;
}

// Takes digits only: "-1" fails because size_t has no sign, and a number too large for size_t
// comes back as an error. A number outside 1 to max is still written to `count` before the answer
// is false.
bool parseCount(const std::string& text, size_t max, size_t& count) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && count >= 1 &&
           count <= max;
}

// One option's value applied to the options; "" when it fits, else what is wrong.
using Apply = std::function<std::string(const std::string&, ServerOptions&)>;

// The pointer to member lets one function serve every plain text option. `what` is kept as a bare
// pointer, so it has to be a string literal or something else that outlives the table.
Apply nonEmpty(std::string ServerOptions::*field, const char* what) {
    return [field, what](const std::string& value, ServerOptions& options) -> std::string {
        if (value.empty()) return std::string("needs ") + what;
        options.*field = value;
        return "";
    };
}

// `field` picks the number to set and parseCount() writes straight into it. "--workers 2000"
// therefore leaves 2000 in the options although 1024 is the limit, which does no harm because
// parse() drops them on an error.
Apply count(size_t max, std::function<size_t&(ServerOptions&)> field) {
    return [max, field](const std::string& value, ServerOptions& options) -> std::string {
        if (!parseCount(value, max, field(options)))
            return "wants a whole number from 1 to " + std::to_string(max);
        return "";
    };
}

const std::map<std::string, Apply>& optionTable() {
    static const std::map<std::string, Apply> table = {
        {"--listen",
         [](const std::string& value, ServerOptions& options) -> std::string {
             return parseListen(value, options.host, options.port) ? "" : "wants HOST:PORT";
         }},
        {"--db", nonEmpty(&ServerOptions::sqlitePath, "a file name")},
        {"--postgres", nonEmpty(&ServerOptions::postgres, "a connection string")},
        {"--events", nonEmpty(&ServerOptions::events, "a file name")},
        {"--banners", nonEmpty(&ServerOptions::banners, "a folder")},
        {"--web", nonEmpty(&ServerOptions::web, "a folder")},
        {"--allow-origin",
         [](const std::string& value, ServerOptions& options) -> std::string {
             // check() has to start its message with "--allow-origin ", since that many characters
             // are cut off here and parse() adds the name again.
             const std::string why = CorsPolicy::check(value);
             if (why.empty()) options.allowOrigin = value;
             return why.empty() ? "" : why.substr(std::string("--allow-origin ").size());
         }},
        {"--rate-limits",
         [](const std::string& value, ServerOptions& options) -> std::string {
             std::string error;
             // The message must contain ": ", because only what follows the first one is kept.
             const std::optional<RateLimits> limits = RateLimits::parse(value, error);
             if (limits) options.rateLimits = *limits;
             return limits ? "" : error.substr(error.find(": ") + 2);
         }},
        {"--timeouts",
         [](const std::string& value, ServerOptions& options) -> std::string {
             std::string error;
             return options.connections.parseTimeouts(value, error) ? "" : error.substr(error.find(": ") + 2);
         }},
        {"--max-connections",
         count(1000000,
               [](ServerOptions& options) -> size_t& { return options.connections.maxConnections; })},
        {"--max-per-client",
         count(1000000, [](ServerOptions& options) -> size_t& { return options.connections.maxPerClient; })},
        {"--workers", count(1024, [](ServerOptions& options) -> size_t& { return options.workers; })},
    };
    return table;
}

}  // namespace

// Written by hand, apart from the table: a new option or a changed default has to be entered here
// too. The analytics-summary word is no option, so parse() would refuse it and the caller must
// take it off first.
const char* ServerOptions::usage() {
    return "usage: pegloom-services [--listen HOST:PORT] [--db FILE | --postgres CONNINFO] [--events FILE]\n"
           "                        [--banners DIR] [--web DIR] [--allow-origin ORIGIN]\n"
           "                        [--rate-limits LIMITS] [--timeouts TIMEOUTS] [--max-connections N]\n"
           "                        [--max-per-client N] [--workers N]\n"
           "       pegloom-services analytics-summary [--db FILE | --postgres CONNINFO]\n"
           "  --listen HOST:PORT    address to serve on (default 127.0.0.1:8080; port 0 picks a free one)\n"
           "  --db FILE             SQLite file of the store (default ./pegloom-services.sqlite)\n"
           "  --postgres CONNINFO   PostgreSQL connection string instead of the file\n"
           "  --events FILE         the promotion events per app (see the README)\n"
           "  --banners DIR         banner pictures served under /banners/\n"
           "  --web DIR             the built web game, served as static files\n"
           "  --allow-origin ORIGIN the one other origin (http(s)://host[:port]) whose pages may call us\n"
           "  --rate-limits LIMITS  e.g. registrations=20/3600,device-submissions=30/60 or off\n"
           "  --timeouts TIMEOUTS   seconds, e.g. header=10,body=10,idle=1,write=10\n"
           "  --max-connections N   open connections at most (default 10000; past it 503)\n"
           "  --max-per-client N    open connections per client address at most (default 256)\n"
           "  --workers N           threads for the requests that use the store (default 32)\n"
           "  analytics-summary     prints the analytics documents and devices per app and day\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    // sqlitePath has a default and so cannot show whether --db was given; this flag can.
    bool sawDb = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        const auto option = optionTable().find(name);
        if (option == optionTable().end()) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // The increment steps over the value, so whatever follows a name is its value even if it
        // looks like an option. An option given twice is applied twice, and the later value stays.
        const std::string why = option->second(args[++i], options);
        if (!why.empty()) {
            error = name + " " + why;
            return std::nullopt;
        }
        sawDb = sawDb || name == "--db";
    }
    // Checked after the loop so that the order of the two options does not matter. A non-empty
    // postgres proves the option was given, as nonEmpty() refuses an empty value.
    if (sawDb && !options.postgres.empty()) {
        error = "--db and --postgres exclude each other";
        return std::nullopt;
    }
    return options;
}

}  // namespace services
