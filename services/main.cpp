// pegloom-services: the game's online services in one HTTP server (see ServiceCatalog.h).
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

#include "services/AnalyticsService.h"
#include "services/PostgresStore.h"
#include "services/ServerOptions.h"
#include "services/ServiceCatalog.h"
#include "services/ServiceServer.h"
#include "services/SqliteStore.h"

namespace {

void logLine(const std::string& line) {
    // One fwrite for the text and its newline keeps lines from different threads from mixing.
    const std::string out = line + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
}

std::unique_ptr<services::Store> openStore(const services::ServerOptions& options) {
    // sqlitePath is never empty after parsing, so the connection string decides.
    if (!options.postgres.empty()) return std::make_unique<services::PostgresStore>(options.postgres);
    return std::make_unique<services::SqliteStore>(options.sqlitePath);
}

// The connections the process may hold: its file limit raised as far as it goes, less a margin for
// the store and the log.
size_t openableConnections() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 1000;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
    return files.rlim_cur > 128 ? static_cast<size_t>(files.rlim_cur) - 100 : 28;
}

// `analytics-summary`: one line per app and day with its documents and devices.
int printAnalyticsSummary(const services::ServerOptions& options) {
    try {
        std::unique_ptr<services::Store> store = openStore(options);
        services::AnalyticsService analytics(*store);
        store->prepareSchema(analytics.schema());
        std::printf("app\tday\tdocuments\tdevices\n");
        for (const auto& day : analytics.summary())
            std::printf("%s\t%s\t%lld\t%lld\n", day.app.c_str(), day.day.c_str(),
                        static_cast<long long>(day.documents), static_cast<long long>(day.devices));
    } catch (const services::StoreError& failure) {
        logLine(std::string("pegloom-services: cannot read the store: ") + failure.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(services::ServerOptions::usage(), stdout);
        return 0;
    }
    const bool summary = !args.empty() && args[0] == "analytics-summary";
    if (summary) args.erase(args.begin());
    std::string error;
    const std::optional<services::ServerOptions> options = services::ServerOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "pegloom-services: %s\n%s", error.c_str(), services::ServerOptions::usage());
        return 2;
    }

    if (summary) return printAnalyticsSummary(*options);

    // Every thread started from here on leaves SIGINT and SIGTERM to the watcher below. A shell
    // starts background jobs with SIGINT ignored; the server still wants to hear it.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<services::Store> store;
    std::vector<std::unique_ptr<services::Service>> all;
    try {
        store = openStore(*options);
        all = services::makeServices(*store, *options);
        for (const auto& service : all) store->prepareSchema(service->schema());
    } catch (const services::StoreError& failure) {
        logLine(std::string("pegloom-services: cannot open the store: ") + failure.what());
        return 1;
    } catch (const std::invalid_argument& failure) {
        logLine(std::string("pegloom-services: ") + failure.what());
        return 2;
    }

    services::ServiceServer::Config config{options->workers, 16 * 1024, logLine, options->connections,
                                           options->allowOrigin};
    config.connections.maxConnections = std::min(config.connections.maxConnections, openableConnections());
    services::ServiceServer server(std::move(config));
    for (const auto& service : all) server.add(*service);
    const int port = server.bind(options->host, options->port);
    if (port < 0) {
        logLine("pegloom-services: cannot listen on " + options->host + ":" + std::to_string(options->port));
        return 1;
    }
    const bool ipv6 = options->host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + options->host + "]" : options->host;
    logLine(std::string("store: ") + store->kind());
    std::printf("listening on http://%s:%d\n", host.c_str(), port);
    std::fflush(stdout);

    // The watcher waits for a stop signal; when the server ends on its own, the main thread wakes
    // it with one of its own.
    std::atomic<bool> finished{false};
    std::thread watcher([&] {
        int signal = 0;
        if (sigwait(&stopSignals, &signal) != 0 || finished) return;
        logLine(std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
        server.stop();
    });
    server.run();
    finished = true;
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();
    all.clear();
    store.reset();
    logLine("stopped");
    return 0;
}
