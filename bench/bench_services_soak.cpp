// pegloom-services (the shipped program and its defaults, rate limits off) under a mix of
// ordinary players and attack 1 at once: 10,000 idle connections, 1,000 slowloris senders (one
// byte every 3 s) and 1,000 slow keep-alive clients (a request every 4 s), each reopened as soon
// as the server closes it, from 60 loopback addresses. Reports the ordinary clients' latency
// (64 keep-alive clients, 20 requests/s each: top five, rank, submission, events) and that of a
// fresh connection opened every 100 ms.
// Runs 10 minutes; PEGLOOM_SOAK_SECONDS shortens it, and PEGLOOM_SOAK_ATTACK=off measures the same
// clients without the attack.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/services/RawHttp.h"
#include "tests/support/ServicesChild.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using Clock = std::chrono::steady_clock;
using servicestest::RawHttp;
using namespace std::chrono_literals;

const std::string kEvents = "GET /corvanegames/events.php?id=x&platform=android HTTP/1.1\r\nHost: x\r\n\r\n";
const std::string kBoard = "game=pegloom&leaderboard=soak&event_id=";

// Attack 1, kept up until `stop`: every connection the server closes is opened again.
class Attack {
public:
    Attack(int port, std::atomic<bool>& stop) : port_(port), stop_(stop) {}

    void run() {
        enum Kind { idle, slowloris, slowKeepAlive };
        struct Attacker {
            Kind kind;
            std::unique_ptr<RawHttp> connection;
            Clock::time_point next;
        };
        std::vector<Attacker> all;
        for (int i = 0; i < 12000; ++i)
            all.push_back({i < 10000 ? idle : i < 11000 ? slowloris : slowKeepAlive, {}, {}});
        std::vector<pollfd> waits(all.size());
        while (!stop_) {
            const auto now = Clock::now();
            int opened = 0;
            for (size_t i = 0; i < all.size(); ++i) {
                Attacker& a = all[i];
                if (!a.connection && opened < 2000) {
                    a.connection = std::make_unique<RawHttp>(port_, "127.0.1." + std::to_string(1 + i / 200));
                    ++opened;
                    ++opens;
                    if (a.kind == slowloris)
                        a.connection->send("GET /corvanegames/events.php HTTP/1.1\r\nX-a: ");
                    if (a.kind == slowKeepAlive) a.connection->send(kEvents);
                    a.next = now + (a.kind == slowloris ? 3s : 4s);
                } else if (a.connection && a.kind != idle && now >= a.next) {
                    a.connection->send(a.kind == slowloris ? "a" : kEvents);
                    a.next = now + (a.kind == slowloris ? 3s : 4s);
                }
                waits[i] = pollfd{a.connection ? a.connection->fd() : -1, POLLIN, 0};
            }
            if (poll(waits.data(), waits.size(), 100) <= 0) continue;
            for (size_t i = 0; i < all.size(); ++i) {
                if (!(waits[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                bool closed = false;
                all[i].connection->readAll(0ms, &closed);
                if (closed || (waits[i].revents & (POLLHUP | POLLERR))) all[i].connection.reset();
            }
        }
    }

    std::atomic<long> opens{0};

private:
    int port_;
    std::atomic<bool>& stop_;
};

double percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(values.size() * p))];
}

void BM_Soak_OrdinaryClientsUnderAttack(benchmark::State& state) {
    const char* configured = std::getenv("PEGLOOM_SOAK_SECONDS");
    const auto duration = std::chrono::seconds(configured ? std::atoi(configured) : 600);
    TemporaryDirectory dir;
    testing_support::ServicesChild services(
        {"--listen", "127.0.0.1:0", "--db", dir.path + "soak.sqlite", "--rate-limits", "off"}, "/dev/null");
    const std::string listening = services.firstLine();
    const size_t colon = listening.rfind(':');
    const int port = colon == std::string::npos ? 0 : std::atoi(listening.c_str() + colon + 1);
    if (port <= 0) {
        state.SkipWithError("pegloom-services did not start");
        return;
    }
    constexpr int kClients = 64;
    std::mutex lock;
    std::vector<double> reads, submissions, fresh;
    std::atomic<long> failures{0}, freshFailures{0};
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        Attack attack(port, stop);
        const char* attackSetting = std::getenv("PEGLOOM_SOAK_ATTACK");
        const bool attacked = !attackSetting || std::string(attackSetting) != "off";
        std::thread attacking([&] {
            if (attacked) attack.run();
        });
        std::this_thread::sleep_for(2s);  // the attack is at full strength before anyone measures
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_read_timeout(10, 0);
                std::vector<double> myReads, mySubmissions;
                std::mt19937 random(static_cast<unsigned>(c));
                auto registered = client.Post("/leaderboard/score2.php",
                                              kBoard + "&score=360000&displayname=Player&highToLow=0",
                                              "application/x-www-form-urlencoded");
                std::string device;
                if (registered && registered->status == 200) {
                    const size_t at = registered->body.find("\"devicename\":\"");
                    device = registered->body.substr(at + 14, 32);
                }
                int best = 360000;
                for (int i = 0; !stop; ++i) {
                    const auto started = Clock::now();
                    const httplib::Result answer = [&] {
                        switch (i % 4) {
                            case 0:
                                return client.Post("/leaderboard/leaderboard.php?func=bestHighScore&" +
                                                       kBoard + "&numOfRecords=5&highToLow=0",
                                                   "", "application/x-www-form-urlencoded");
                            case 1:
                                return client.Get("/leaderboard/leaderboard.php?func=rank&" + kBoard +
                                                  "&score=" + std::to_string(random() % 3600) +
                                                  "&highToLow=0");
                            case 2:
                                return client.Post("/leaderboard/score2.php",
                                                   kBoard + "&score=" + std::to_string(--best) + "&user=" +
                                                       device + "&highToLow=0&platform=android&device=",
                                                   "application/x-www-form-urlencoded");
                            default:
                                return client.Get("/corvanegames/events.php?id=x&platform=android");
                        }
                    }();
                    if (!answer || answer->status != 200) ++failures;
                    (i % 4 == 2 ? mySubmissions : myReads)
                        .push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
                    std::this_thread::sleep_until(started + 50ms);
                }
                std::lock_guard<std::mutex> guard(lock);
                reads.insert(reads.end(), myReads.begin(), myReads.end());
                submissions.insert(submissions.end(), mySubmissions.begin(), mySubmissions.end());
            });
        }
        std::thread freshOnes([&] {
            while (!stop) {
                const auto started = Clock::now();
                RawHttp connection(port, "127.0.0.3");
                connection.send(kEvents);
                if (RawHttp::status(connection.readAnswer(5s)) != 200) ++freshFailures;
                fresh.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                std::this_thread::sleep_until(started + 100ms);
            }
        });
        std::this_thread::sleep_for(duration);
        stop = true;
        for (auto& client : clients) client.join();
        freshOnes.join();
        attacking.join();
        state.counters["attack_connections_opened"] = static_cast<double>(attack.opens);
    }
    std::vector<double> ordinary = reads;
    ordinary.insert(ordinary.end(), submissions.begin(), submissions.end());
    state.counters["ordinary_requests"] = static_cast<double>(ordinary.size());
    state.counters["ordinary_failures"] = static_cast<double>(failures);
    state.counters["ordinary_p50_us"] = percentile(ordinary, 0.5);
    state.counters["ordinary_p99_us"] = percentile(ordinary, 0.99);
    state.counters["ordinary_max_us"] = percentile(ordinary, 1.0);
    state.counters["read_p99_us"] = percentile(reads, 0.99);
    state.counters["submission_p99_us"] = percentile(submissions, 0.99);
    state.counters["fresh_requests"] = static_cast<double>(fresh.size());
    state.counters["fresh_failures"] = static_cast<double>(freshFailures);
    state.counters["fresh_p99_ms"] = percentile(fresh, 0.99);
    state.counters["fresh_max_ms"] = percentile(fresh, 1.0);
}

BENCHMARK(BM_Soak_OrdinaryClientsUnderAttack)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
