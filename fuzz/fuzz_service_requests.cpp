// pegloom-services' request handling: the leaderboard, analytics and events routes as the server
// registers them, answered in process through its router over a SQLite store holding the same
// few rows at the start of every input.
// Each input line is one request, "METHOD TARGET BODY", filled in as the server fills it (path
// decoded, query and form body as fields). Every answer has a documented status and a JSON body
// (a short {"error":...} for a refusal); a refusal, and any request that only reads, leaves the
// store as it was.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "services/HttpMessage.h"
#include "services/LeaderboardService.h"
#include "services/Router.h"
#include "services/ServiceCatalog.h"
#include "services/SqliteStore.h"

namespace {

// A player the store knows, so submissions as a known player ("user=") are reached too.
constexpr const char* kKnownDevice = "0123456789abcdef0123456789abcdef";
constexpr size_t kMaxRequests = 8;

// The store is rewritten for every input: in memory where the system offers a memory file system.
std::string scratchRoot() {
    std::error_code ignored;
    return std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm/" : "/tmp/";
}

// The store, an events file and a banner folder.
const fuzz::ScratchFolder& folder() {
    static const fuzz::ScratchFolder scratch(scratchRoot(), "services");
    return scratch;
}

// Every row of every table, in an order that does not depend on how the rows were stored.
std::string contents(services::Store& store) {
    std::vector<std::string> rows;
    store.read([&](services::StoreSession& session) {
        rows.clear();
        for (const auto& table : session.query("SELECT name FROM sqlite_master WHERE type = 'table'")) {
            const std::string name = services::storeText(table.at(0));
            for (const auto& row : session.query("SELECT * FROM " + name)) {
                std::string line = name;
                for (const auto& value : row) line += "|" + services::storeText(value);
                rows.push_back(line);
            }
        }
    });
    std::sort(rows.begin(), rows.end());
    std::string all;
    for (const std::string& row : rows) all += row + "\n";
    return all;
}

// Back to the same few rows before every input, so an input answers the same however many ran.
// The boards stay: the service keeps a board's id once it saw it committed, and a board without
// entries answers as one that is not there.
void reseed(services::Store& store) {
    store.write([](services::StoreSession& session) {
        for (const auto& table : session.query("SELECT name FROM sqlite_master WHERE type = 'table'")) {
            const std::string name = services::storeText(table.at(0));
            if (name != "leaderboard_boards") session.query("DELETE FROM " + name);
        }
        session.query(
            "INSERT INTO leaderboard_players (device_name, game, display_name, email, platform, push_device,"
            " registered_us) VALUES (?, 'pegloom', 'Ann', '', 'android', '', 0)",
            {std::string(kKnownDevice)});
    });
    services::LeaderboardService(store).importScores({"pegloom", "free 5", ""}, {{"Bo", 100}, {"Cy", 95}});
}

// The server as `pegloom-services` sets it up: every service's schema and routes over one store.
struct Server {
    services::SqliteStore store{folder().path + "store.sqlite"};
    std::vector<std::unique_ptr<services::Service>> all;
    services::Router router;

    Server() {
        services::ServerOptions options;
        options.events = folder().path + "events.json";
        options.banners = folder().path + "banners";
        options.rateLimits =
            services::RateLimits::none();  // a count kept across inputs would make them differ
        all = services::makeServices(store, options);
        for (const auto& service : all) {
            store.prepareSchema(service->schema());
            service->addRoutes(router);
        }
    }
};

bool knownMethod(const std::string& method) {
    for (const char* known : {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"})
        if (method == known) return true;
    return false;
}

// The line as the server hands a request to its router; false for a method it never routes.
bool requestFrom(const std::string& line, services::HttpRequest& request) {
    std::istringstream words(line);
    std::string target;
    if (!std::getline(words, request.method, ' ') || !knownMethod(request.method)) return false;
    std::getline(words, target, ' ');
    std::getline(words, request.body, '\0');
    request.target = target;
    const size_t query = target.find('?');
    request.path = services::percentDecoded(target.substr(0, query), false);
    if (query != std::string::npos) services::parseUrlEncoded(target.substr(query + 1), request.params);
    if (!request.body.empty()) {
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        services::parseUrlEncoded(request.body, request.params);
    }
    request.clientAddress = "127.0.0.1";
    return true;
}

bool documented(int status) {
    for (int known : {200, 206, 400, 403, 404, 405, 409, 416, 501})
        if (status == known) return true;
    return false;
}

bool writes(const services::HttpRequest& request) {
    return request.method == "POST" &&
           (request.path == "/leaderboard/score2.php" || request.path == "/analytics");
}

[[noreturn]] void finding(const char* what, const services::HttpResponse& response,
                          const std::string& failure) {
    std::fprintf(stderr, "%s: status %d, body %s, failure %s\n", what, response.status,
                 response.content().c_str(), failure.c_str());
    std::abort();
}

void check(const services::HttpRequest& request, const services::HttpResponse& response,
           const std::string& failure, bool changed) {
    if (!documented(response.status)) finding("undocumented status", response, failure);
    const bool refused = response.status != 200;
    if (changed && (refused || !writes(request))) finding("store changed", response, failure);
    if (response.status < 300 && request.path.rfind("/banners/", 0) == 0) return;  // a picture, read only
    rapidjson::Document body;
    body.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(
        response.content().c_str(), response.content().size());
    if (body.HasParseError()) finding("answer is not UTF-8 JSON", response, failure);
    if (refused && (!body.IsObject() || !body.HasMember("error") || !body["error"].IsString()))
        finding("refusal without an error", response, failure);
    if (response.status == 405 && response.header("Allow").empty())
        finding("405 without Allow", response, failure);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string& path = folder().path;
    std::filesystem::create_directories(path + "banners");
    std::ofstream(path + "banners/spring.png") << "not really a picture";
    std::ofstream(path + "events.json") << R"({"com.corvane.pegloom": [
        {"param": "set:music=off", "timeleft": 3600},
        {"image": "http://127.0.0.1:8080/banners/spring.png", "param": "shop", "minVersion": 2, "maxVersion": 5}]})";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server server;
    reseed(server.store);
    std::istringstream lines(fuzz::text(data, size));
    std::string line;
    // What the store held before a request is what it held after the one before.
    std::string before = contents(server.store);
    for (size_t n = 0; n < kMaxRequests && std::getline(lines, line); ++n) {
        services::HttpRequest request;
        if (!requestFrom(line, request)) continue;
        services::HttpResponse response;
        std::string failure;
        server.router.dispatch(server.router.match(request), request, response, failure);
        std::string after = contents(server.store);
        check(request, response, failure, after != before);
        before = std::move(after);
    }
    return 0;
}
