// The leaderboard service with 1,000,000 entries on one board, on SQLite and on PostgreSQL side by
// side: the top five and a rank query through HTTP on loopback (median and p99 latency), and
// submissions per second from 32 concurrent loopback clients.
// Baseline: the same operations called straight on the service's store part, without HTTP.
//
// PostgreSQL runs in a throw-away cluster this benchmark starts with the server's stock settings
// (synchronous_commit on, shared_buffers as initdb sets it), and the store with the limits and
// pool size `pegloom-services` ships with: what a deployment on a stock server gets. Both stores
// are filled once, in batched transactions.
//
// BM_PostgresSubmissions_Pool: 32 submitting clients, each on a board of its own, against the pool
// sizes --pg-pool may be given (16, the old fixed size; 32, the default; 64). (On one board the
// submissions take turns on the board's counter rows, whatever the pool.)
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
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
const std::string kBoardQuery = "game=pegloom&leaderboard=free%205&event_id=";

// Solving times in seconds: most around five minutes, a long tail, all within the valid range.
int solvingTime(std::mt19937& random) {
    std::lognormal_distribution<double> seconds(std::log(300.0), 0.8);
    return std::clamp(static_cast<int>(seconds(random)), 0, LeaderboardService::kMaxScore);
}

// One store filled with kEntries on kBoard and served on a loopback port.
struct Backend {
    std::unique_ptr<TemporaryDirectory> directory;
    std::unique_ptr<testing_support::PostgresServer> postgres;
    std::unique_ptr<services::Store> store;
    std::unique_ptr<LeaderboardService> service;
    std::unique_ptr<services::ServiceServer> server;
    std::thread serving;
    int port = -1;
    std::string failure;

    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    ~Backend() {
        if (server) {
            server->stop();
            serving.join();
        }
    }

    void fill(const char* name) {
        service = std::make_unique<LeaderboardService>(*store);
        store->prepareSchema(service->schema());
        const auto started = Clock::now();
        std::mt19937 random(13);
        constexpr int kBatch = 100000;
        for (int first = 0; first < kEntries; first += kBatch) {
            std::vector<LeaderboardService::ImportedScore> batch;
            batch.reserve(kBatch);
            for (int i = first; i < first + kBatch; ++i)
                batch.push_back({"Player " + std::to_string(i), solvingTime(random)});
            service->importScores(kBoard, batch);
        }
        std::fprintf(stderr, "%s: %d entries filled in %.1f s\n", name, kEntries,
                     std::chrono::duration<double>(Clock::now() - started).count());
        serve();
    }

    void serve() {
        services::ServiceServer::Config config;
        config.threads = 2 * kClients;
        server = std::make_unique<services::ServiceServer>(config);
        server->add(*service);
        port = server->bind("127.0.0.1", 0);
        serving = std::thread([this] { server->run(); });
    }
};

Backend& sqlite() {
    static Backend backend;
    if (!backend.store) {
        backend.directory = std::make_unique<TemporaryDirectory>();
        backend.store = std::make_unique<services::SqliteStore>(backend.directory->path + "bench.sqlite");
        backend.fill("sqlite");
    }
    return backend;
}

Backend& postgres() {
    static Backend backend;
    static bool tried = false;
    if (!tried) {
        tried = true;
        bool cannotRun = false;
        backend.postgres = testing_support::PostgresServer::start("", backend.failure, cannotRun);
        if (backend.postgres) {
            backend.store = std::make_unique<services::PostgresStore>(backend.postgres->conninfo());
            backend.fill("postgresql");
        }
    }
    return backend;
}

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
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto started = Clock::now();
        if (!once()) {
            state.SkipWithError("request failed");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_TopFive_Http(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    httplib::Client client("127.0.0.1", backend->port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const std::string target =
        "/leaderboard/leaderboard.php?func=bestHighScore&" + kBoardQuery + "&numOfRecords=5&highToLow=0";
    latencies(state, [&] {
        auto answer = client.Post(target.c_str(), "", "application/x-www-form-urlencoded");
        return answer && answer->status == 200;
    });
}

void BM_TopFive_Store(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    latencies(state, [&] { return backend->service->best(kBoard, 5, false).size() == 5; });
}

void BM_Rank_Http(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    httplib::Client client("127.0.0.1", backend->port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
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
    for (int c = 0; c < kClients; ++c)
        players.push_back(backend.service
                              ->registerAndSubmit(kBoard, {LeaderboardService::kMaxScore, false},
                                                  {"Runner", "", "android", ""})
                              .deviceName);
    int next = LeaderboardService::kMaxScore;
    for (auto _ : state) {
        next -= kPerClient;
        std::atomic<int> failures{0};
        const auto started = Clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c, from = next] {
                for (int i = 0; i < kPerClient; ++i) {
                    if (!submit(c, players[c], from + kPerClient - 1 - i)) ++failures;
                }
            });
        }
        for (auto& client : clients) client.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        if (failures > 0) state.SkipWithError("a submission failed");
    }
    state.SetItemsProcessed(state.iterations() * kClients * kPerClient);
}

// Submissions through HTTP, one keep-alive connection per client; all on kBoard, or each client
// on a board of its own (as players spread over the puzzles' boards).
void httpSubmissions(benchmark::State& state, Backend& backend, bool boardPerClient) {
    std::vector<std::string> boards(kClients, kBoardQuery);
    if (boardPerClient) {
        for (int c = 0; c < kClients; ++c)
            boards[c] = "game=pegloom&leaderboard=p0_c" + std::to_string(c) + "_s0&event_id=";
    }
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", backend.port));
        clients.back()->set_keep_alive(true);
        clients.back()->set_tcp_nodelay(true);
        // A commit that checkpoints the WAL of the fill may take a while on a busy machine.
        clients.back()->set_read_timeout(30, 0);
    }
    submissions(state, backend, [&](int c, const std::string& player, int score) {
        const std::string body = boards[c] + "&score=" + std::to_string(score) + "&user=" + player +
                                 "&highToLow=0&platform=android&device=";
        auto answer = clients[c]->Post("/leaderboard/score2.php", body, "application/x-www-form-urlencoded");
        return answer && answer->status == 200;
    });
}

void BM_Submissions_Http(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    httpSubmissions(state, *backend, false);
}

void BM_Submissions_Store(benchmark::State& state) {
    Backend* backend = backendFor(state);
    if (!backend) return;
    submissions(state, *backend, [&](int, const std::string& player, int score) {
        return backend->service->submit(kBoard, {score, false}, player, "android", "").has_value();
    });
}

// A stock PostgreSQL cluster of its own, one database, and a service per pool size over it.
struct PoolBackends {
    std::unique_ptr<testing_support::PostgresServer> postgres;
    std::string failure;
    std::map<size_t, std::unique_ptr<Backend>> bySize;

    Backend* forPool(size_t connections) {
        if (!postgres) return nullptr;
        std::unique_ptr<Backend>& backend = bySize[connections];
        if (!backend) {
            backend = std::make_unique<Backend>();
            services::PostgresLimits limits;
            limits.connections = connections;
            backend->store = std::make_unique<services::PostgresStore>(postgres->conninfo(), limits);
            backend->service = std::make_unique<LeaderboardService>(*backend->store);
            backend->store->prepareSchema(backend->service->schema());
            backend->serve();
        }
        return backend.get();
    }
};

PoolBackends& poolBackends() {
    static PoolBackends backends = [] {
        PoolBackends started;
        bool cannotRun = false;
        started.postgres = testing_support::PostgresServer::start("", started.failure, cannotRun);
        return started;
    }();
    return backends;
}

void BM_PostgresSubmissions_Pool(benchmark::State& state) {
    const size_t connections = static_cast<size_t>(state.range(0));
    Backend* backend = poolBackends().forPool(connections);
    state.SetLabel("postgresql, pool " + std::to_string(connections));
    if (!backend) {
        state.SkipWithError(("PostgreSQL cannot run: " + poolBackends().failure).c_str());
        return;
    }
    httpSubmissions(state, *backend, true);
}

// Argument 0: SQLite, 1: PostgreSQL.
BENCHMARK(BM_TopFive_Http)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TopFive_Store)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rank_Http)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rank_Store)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Submissions_Http)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostgresSubmissions_Pool)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submissions_Store)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
