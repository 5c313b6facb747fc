// The leaderboard service with 1,000,000 entries on one board, on SQLite and on PostgreSQL side by
// side: the top five and a rank query through HTTP on loopback (median and p99 latency), and
// submissions per second from 32 concurrent loopback clients.
// Baseline: the same operations called straight on the service's store part, without HTTP.
//
// PostgreSQL runs in a throw-away cluster this benchmark starts (synchronous_commit off, which
// like the SQLite store's synchronous=NORMAL never loses consistency but may lose the last
// commits on a power failure). Both stores are filled once, in batched transactions.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "services/LeaderboardService.h"
#include "services/PostgresStore.h"
#include "services/ServiceServer.h"
#include "services/SqliteStore.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using services::LeaderboardService;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 1000000;
constexpr int kClients = 32;
const LeaderboardService::Board kBoard{"pegloom", "free 5", ""};
// The same board as `kBoard`, encoded for a request. The two must stay in step, or the HTTP and
// store variants would measure different boards.
const std::string kBoardQuery = "game=pegloom&leaderboard=free%205&event_id=";

// Solving times in seconds: most around five minutes, a long tail, all within the valid range.
int solvingTime(std::mt19937& random) {
    // The median is 300 seconds; one standard deviation up in the logarithm is about 300 * e^0.8 =
    // 668. The clamp below cuts off what the tail puts beyond the valid range.
    std::lognormal_distribution<double> seconds(std::log(300.0), 0.8);
    return std::clamp(static_cast<int>(seconds(random)), 0, LeaderboardService::kMaxScore);
}

// One store filled with kEntries on kBoard and served on a loopback port.
struct Backend {
    // Members are destroyed from the last to the first, so the order matters: the server goes
    // before the service, the service before the store it refers to, and the store before the
    // database or directory under it.
    std::unique_ptr<TemporaryDirectory> directory;
    std::unique_ptr<testing_support::PostgresServer> postgres;
    std::unique_ptr<services::Store> store;
    std::unique_ptr<LeaderboardService> service;
    std::unique_ptr<services::ServiceServer> server;
    std::thread serving;
    int port = -1;
    // Why PostgreSQL did not start; `backendFor` reports it.
    std::string failure;

    Backend() = default;
    // Not copyable, because the serving thread holds `this` and the service refers to `*store`.
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    ~Backend() {
        // No server exists if `fill` never ran. Otherwise it is stopped before the join, which
        // waits for `run` to return; destroying a thread still joinable would end the program.
        if (server) {
            server->stop();
            serving.join();
        }
    }

    // Needs `store` to be set already. The scores are all in before the server starts, so no
    // request meets a half-filled board.
    void fill(const char* name) {
        service = std::make_unique<LeaderboardService>(*store);
        store->prepareSchema(service->schema());
        const auto started = Clock::now();
        // A fixed seed gives both stores the same scores.
        std::mt19937 random(13);
        constexpr int kBatch = 100000;
        // Ten batches of 100,000. `kEntries` has to be a multiple of `kBatch`, since the last
        // batch is filled whole as well.
        for (int first = 0; first < kEntries; first += kBatch) {
            std::vector<LeaderboardService::ImportedScore> batch;
            batch.reserve(kBatch);
            for (int i = first; i < first + kBatch; ++i)
                batch.push_back({"Player " + std::to_string(i), solvingTime(random)});
            service->importScores(kBoard, batch);
        }
        std::fprintf(stderr, "%s: %d entries filled in %.1f s\n", name, kEntries,
                     std::chrono::duration<double>(Clock::now() - started).count());
        services::ServiceServer::Config config;
        config.threads = 2 * kClients;
        server = std::make_unique<services::ServiceServer>(config);
        server->add(*service);
        // Port 0 lets the system pick a free one; the clients connect to the port returned.
        port = server->bind("127.0.0.1", 0);
        serving = std::thread([this] { server->run(); });
    }
};

Backend& sqlite() {
    static Backend backend;
    // Filled on first use and then kept for the later benchmarks, so the million entries are
    // written once per program run.
    if (!backend.store) {
        backend.directory = std::make_unique<TemporaryDirectory>();
        backend.store = std::make_unique<services::SqliteStore>(backend.directory->path + "bench.sqlite");
        backend.fill("sqlite");
    }
    return backend;
}

Backend& postgres() {
    static Backend backend;
    // A flag apart from `store`, which stays null after a failed start: without it every
    // PostgreSQL benchmark would try to start the cluster again.
    static bool tried = false;
    if (!tried) {
        tried = true;
        bool cannotRun = false;
        backend.postgres = testing_support::PostgresServer::start(
            "-c synchronous_commit=off -c shared_buffers=256MB", backend.failure, cannotRun);
        if (backend.postgres) {
            backend.store =
                std::make_unique<services::PostgresStore>(backend.postgres->conninfo(), 2 * kClients);
            backend.fill("postgresql");
        }
    }
    return backend;
}

// Null means the run is already marked as skipped, and the caller must return before its timing
// loop. The first call for a store also fills it, outside any timing.
Backend* backendFor(benchmark::State& state) {
    Backend& backend = state.range(0) == 0 ? sqlite() : postgres();
    state.SetLabel(state.range(0) == 0 ? "sqlite" : "postgresql");
    if (!backend.store) {
        state.SkipWithError(("PostgreSQL cannot run: " + backend.failure).c_str());
        return nullptr;
    }
    return &backend;
}

// Runs `once` per iteration, timing each call, and reports the median and p99 in microseconds.
template <typename Once>
void latencies(benchmark::State& state, Once once) {
    std::vector<double> micros;
    // Room for every sample up front, so the vector does not grow in the middle of the run.
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto started = Clock::now();
        if (!once()) {
            state.SkipWithError("request failed");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
    }
    // A first request that fails leaves no sample to index.
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // Positions in the sorted samples: with 20,000 of them, the median is at index 10,000 and the
    // p99 at 19,800.
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_TopFive_Http(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    // One client for all iterations with its connection kept open, so the latency is that of a
    // request and not of connecting.
    httplib::Client client("127.0.0.1", backend->port);
    client.set_keep_alive(true);
    // Sends small packets at once rather than holding them back to be merged, a delay that would
    // show up in the latency.
    client.set_tcp_nodelay(true);
    const std::string target =
        "/leaderboard/leaderboard.php?func=bestHighScore&" + kBoardQuery + "&numOfRecords=5&highToLow=0";
    latencies(state, [&] {
        auto answer = client.Post(target.c_str(), "", "application/x-www-form-urlencoded");
        // `answer` is empty when the request got no response at all, so it is tested before the
        // status.
        return answer && answer->status == 200;
    });
}

void BM_TopFive_Store(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    // The `false` matches highToLow=0 in the HTTP variant.
    latencies(state, [&] { return backend->service->best(kBoard, 5, false).size() == 5; });
}

void BM_Rank_Http(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    httplib::Client client("127.0.0.1", backend->port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    // Both rank benchmarks use this seed and so ask for the same row of scores.
    std::mt19937 random(7);
    latencies(state, [&] {
        const std::string target = "/leaderboard/leaderboard.php?func=rank&" + kBoardQuery +
                                   "&score=" + std::to_string(solvingTime(random)) + "&highToLow=0";
        auto answer = client.Get(target.c_str());
        return answer && answer->status == 200;
    });
}

void BM_Rank_Store(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    std::mt19937 random(7);
    latencies(state, [&] { return backend->service->rank(kBoard, {solvingTime(random), false}) >= 1; });
}

// kClients threads, each a registered player submitting a better time every time (so every
// submission writes its entry and the counters); `submit` sends one.
template <typename Submit>
void submissions(benchmark::State& state, Backend& backend, Submit submit) {
    constexpr int kPerClient = 300;
    std::vector<std::string> players;
    // Every player starts from the worst time, so whatever is submitted later improves on it. All
    // share one display name; the returned `deviceName` is what identifies them in `submit`.
    for (int c = 0; c < kClients; ++c)
        players.push_back(backend.service
                              ->registerAndSubmit(kBoard, {LeaderboardService::kMaxScore, false},
                                                  {"Runner", "", "android", ""})
                              .deviceName);
    int next = LeaderboardService::kMaxScore;
    for (auto _ : state) {
        // Each round takes the next 300 lower scores: the first sends kMaxScore - 1 down to
        // kMaxScore - 300, the second goes on from kMaxScore - 301.
        next -= kPerClient;
        std::atomic<int> failures{0};
        const auto started = Clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            // `c` and `next` are captured by value, because the loops change them while the
            // threads run. The rest is shared by reference and outlives the threads through the
            // joins below.
            clients.emplace_back([&, c, from = next] {
                for (int i = 0; i < kPerClient; ++i) {
                    if (!submit(c, players[c], from + kPerClient - 1 - i)) ++failures;
                }
            });
        }
        for (auto& client : clients) client.join();
        // The wall time of all 9,600 submissions, starting and joining the threads included. It
        // counts because the benchmarks are registered with UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        if (failures > 0) state.SkipWithError("a submission failed");
    }
    state.SetItemsProcessed(state.iterations() * kClients * kPerClient);
}

void BM_Submissions_Http(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    // A client of its own for each thread, so that 32 connections are in use at once and no thread
    // waits for another's answer.
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", backend->port));
        clients.back()->set_keep_alive(true);
        clients.back()->set_tcp_nodelay(true);
        // A commit that checkpoints the WAL of the fill may take a while on a busy machine.
        clients.back()->set_read_timeout(30, 0);
    }
    submissions(state, *backend, [&](int c, const std::string& player, int score) {
        const std::string body = kBoardQuery + "&score=" + std::to_string(score) + "&user=" + player +
                                 "&highToLow=0&platform=android&device=";
        auto answer = clients[c]->Post("/leaderboard/score2.php", body, "application/x-www-form-urlencoded");
        return answer && answer->status == 200;
    });
}

void BM_Submissions_Store(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    submissions(state, *backend, [&](int, const std::string& player, int score) {
        // All 32 threads call the one service at the same time here, without a server in between.
        return backend->service->submit(kBoard, {score, false}, player, "android", "").has_value();
    });
}

// Argument 0: SQLite, 1: PostgreSQL.
BENCHMARK(BM_TopFive_Http)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);
// A fixed count gives every variant the same number of samples behind its p99.
BENCHMARK(BM_TopFive_Store)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rank_Http)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rank_Store)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);
// Three rounds of 32 * 300 submissions, 28,800 in all for each store.
BENCHMARK(BM_Submissions_Http)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submissions_Store)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
