// The server under hostile traffic on loopback: idle, slow and slow keep-alive connections leave
// room for a fresh request; deadlines close slow senders; caps per address and in all; framing
// that could smuggle or balloon a request is refused; a waiting store holds up no other route.
// The slow attacks run against deadlines shortened for the test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/EventsService.h"
#include "services/LeaderboardService.h"
#include "services/ServiceServer.h"
#include "tests/services/RawHttp.h"
#include "tests/services/RunningServer.h"
#include "tests/services/StoreFixtures.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using servicestest::RawHttp;
using servicestest::RunningServer;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A complete request, blank line included, that the server answers with 200. It names no
// Connection header, so under HTTP/1.1 the connection stays open afterwards, which the keep-alive
// and pipelining tests need.
const std::string kEvents = "GET /corvanegames/events.php?id=x&platform=android HTTP/1.1\r\nHost: x\r\n\r\n";

// A loopback address of its own for client `i` (so the per-address cap does not hide the attack).
std::string attacker(size_t i) {
    return "127.0.1." + std::to_string(1 + i / 100 % 250);
}

// The fresh request the attacks must not starve: its status, or -1 when none came within 2 s.
int freshRequest(int port, double* millis = nullptr) {
    // Taken before connecting, so the time reported includes any wait for the connection to be
    // accepted.
    const auto started = Clock::now();
    // Outside the 127.0.1.x range of attacker(), so the flood cannot use up this client's share of
    // connections.
    RawHttp fresh(port, "127.0.0.2");
    fresh.send(kEvents);
    const int status = RawHttp::status(fresh.readAnswer(2s));
    if (millis) *millis = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    return status;
}

TEST(HostileTraffic, IdleSlowAndSlowKeepAliveConnectionsLeaveRoomForAFreshRequest) {
    services::ServerOptions options;
    // Long deadlines: the attackers stay connected for the whole test.
    options.connections.idle = options.connections.headerDeadline = 60s;
    RunningServer server(options);
    struct Attack {
        const char* name;
        std::string sends;  // what each connection sends before it goes quiet
    };
    for (const Attack& attack : std::vector<Attack>{
             {"idle connections", ""},
             {"slowloris: an unfinished header",
              "GET /corvanegames/events.php HTTP/1.1\r\nHost: x\r\nX-Slow: a"},
             {"slow keep-alive: one request, then quiet", kEvents},
         }) {
        SCOPED_TRACE(attack.name);
        // Declared inside the loop, so the connections of one attack are destroyed before the next
        // attack begins.
        std::vector<RawHttp> connections;
        for (size_t i = 0; i < 2000; ++i) {
            connections.emplace_back(server.port, attacker(i));
            // Fatal, so a failed connection ends the test at once: with fewer than 2000 held open
            // the check below would prove less.
            ASSERT_TRUE(connections.back().connected());
            if (!attack.sends.empty()) connections.back().send(attack.sends);
        }
        std::this_thread::sleep_for(100ms);  // the server has taken them all in
        double millis = 0;
        EXPECT_EQ(freshRequest(server.port, &millis), 200) << "after " << millis << " ms";
    }
}

// Sends something, then keeps dripping single bytes until the server hangs up. The deadlines must
// therefore run from a fixed start and not from the last byte received.
TEST(HostileTraffic, DeadlinesCloseSlowHeadersSlowBodiesAndIdleConnections) {
    services::ServerOptions options;
    options.connections.headerDeadline = options.connections.bodyDeadline = 300ms;
    options.connections.idle = 200ms;
    RunningServer server(options);
    struct Case {
        const char* name;
        std::string first;  // sent at once
        bool answerFirst;   // `first` is a whole request, answered before the quiet
    };
    for (const Case& c : std::vector<Case>{
             {"header sent a byte at a time", "GET / HTTP/1.1\r\nX-Slow: ", false},
             {"body sent a byte at a time",
              "POST /analytics HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
              "900\r\n\r\n{",
              false},
             {"kept alive after a request", kEvents, true},
         }) {
        SCOPED_TRACE(c.name);
        RawHttp slow(server.port);
        // Started before the first send, so the limit at the end also covers the answer to a whole
        // first request.
        const auto started = Clock::now();
        slow.send(c.first);
        if (c.answerFirst) {
            EXPECT_EQ(RawHttp::status(slow.readAnswer(2s)), 200);
        }
        // One byte every 50 ms: each read makes progress, only the deadline ends it.
        bool closed = false;
        // The 3 s limit turns a server that never closes into a failed check instead of an endless
        // loop.
        while (!closed && Clock::now() - started < 3s) {
            slow.send("a");
            // Also paces the loop: it waits up to 50 ms for data or the close, which it reports
            // through the flag.
            slow.readAll(50ms, &closed);
        }
        EXPECT_TRUE(closed);
        // Far above the 300 ms deadlines, to leave room for a slow machine, but below the loop's
        // own limit of 3 s.
        EXPECT_LT(Clock::now() - started, 2s);
    }
}

// The steps build on each other, as the counts show: five busy connections from one address reach
// its cap, five idle ones from another fill the server to ten, and the later clients then find it
// full. Changing a cap means changing the loops with it.
TEST(HostileTraffic, ConnectionsAreCappedPerAddressAndInAll) {
    services::ServerOptions options;
    options.connections.maxPerClient = 5;
    options.connections.maxConnections = 10;
    options.connections.idle = options.connections.headerDeadline = 60s;
    RunningServer server(options);
    std::vector<RawHttp> mine;
    for (int i = 0; i < 5; ++i) {
        mine.emplace_back(server.port, "127.0.2.1");
        // The header is left unfinished, without its blank line, so the server goes on waiting for
        // the rest.
        mine.back().send("GET / HTTP/1.1\r\n");  // busy, not idle: these never make room
    }
    RawHttp sixth(server.port, "127.0.2.1");
    const std::string refused = sixth.readAnswer(2s);
    EXPECT_EQ(RawHttp::status(refused), 503);
    // The text tells this refusal from the one at the end, which has the same status but speaks of
    // capacity.
    EXPECT_NE(RawHttp::body(refused).find("too many connections"), std::string::npos);
    // A flood of refusals is one log line a second, not one each.
    for (int i = 0; i < 50; ++i) RawHttp(server.port, "127.0.2.1").readAnswer(1s);
    size_t refusalLines = 0;
    for (const std::string& line : server.log(1))
        refusalLines += line.find("connections refused") != std::string::npos;
    // Two and not one, because the 51 refusals may fall on both sides of a second's boundary.
    EXPECT_LE(refusalLines, 2u);

    std::vector<RawHttp> idle;
    // Opened one after another with nothing sent, so the front one has been idle the longest.
    for (int i = 0; i < 5; ++i) idle.emplace_back(server.port, "127.0.2.2");
    std::this_thread::sleep_for(100ms);
    // Full: the connection idle the longest makes room for a new one.
    EXPECT_EQ(freshRequest(server.port), 200);
    bool closed = false;
    // The front connection must be the one given up for the fresh request.
    idle.front().readAll(1s, &closed);
    EXPECT_TRUE(closed);
    // Full of busy connections only: 503 at once.
    for (size_t i = 1; i < idle.size(); ++i) idle[i].send("GET / HTTP/1.1\r\n");
    std::this_thread::sleep_for(200ms);  // the server has seen them start their requests
    // Takes the last place: five busy connections from the first address, four left from the
    // second and this one make ten.
    RawHttp waiting(server.port, "127.0.2.3");
    waiting.send("GET / HTTP/1.1\r\n");
    std::this_thread::sleep_for(200ms);
    // The eleventh, from an address with no other connection, so only the cap on all connections
    // can refuse it.
    RawHttp late(server.port, "127.0.2.4");
    const std::string full = late.readAnswer(2s);
    EXPECT_EQ(RawHttp::status(full), 503);
    EXPECT_NE(RawHttp::body(full).find("capacity"), std::string::npos);
}

// Adds no Content-Length of its own, so a case can leave it out, repeat it or falsify it. The
// headers argument must be empty or end in a line break, since the blank line that closes the
// header follows directly. The content type says form even where the body is JSON.
std::string post(const std::string& path, const std::string& headers, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           headers + "\r\n" + body;
}

TEST(HostileTraffic, FramingThatCouldSmuggleOrBalloonARequestIsRefusedAndTheConnectionClosed) {
    RunningServer server;
    const std::string form = "game=pegloom&leaderboard=free&score=5&displayname=Ann&highToLow=0";
    std::string manyLines = "GET / HTTP/1.1\r\nHost: x\r\n";
    // Numbered from X-0 to X-100 so that no name repeats. The closing blank line is added in the
    // table.
    for (int i = 0; i < 101; ++i) manyLines += "X-" + std::to_string(i) + ": 1\r\n";
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    // The sizes sit just past a limit where one is tested: 16385 is 16 times 1024 plus one. The
    // body "0", line break, line break is a complete but empty chunked body.
    for (const Case& c : std::vector<Case>{
             {"two different lengths",
              post("/leaderboard/score2.php", "Content-Length: 5\r\nContent-Length: 64\r\n", form), 400},
             {"an invalid length", post("/leaderboard/score2.php", "Content-Length: 12abc\r\n", form), 400},
             {"an unknown transfer coding with a length",
              post("/leaderboard/score2.php", "Transfer-Encoding: xchunked\r\nContent-Length: 64\r\n", form),
              400},
             {"a length after chunked",
              post("/analytics", "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n", "0\r\n\r\n"), 400},
             {"chunked without a length", post("/analytics", "Transfer-Encoding: chunked\r\n", "0\r\n\r\n"),
              411},
             {"a POST without a length", post("/analytics", "", ""), 411},
             {"a brotli body",
              post("/analytics", "Content-Encoding: br\r\nContent-Length: 4\r\n", "\x1b\x00\x00\x00"), 415},
             {"a gzip body",
              post("/analytics", "Content-Encoding: gzip\r\nContent-Length: 4\r\n", "\x1f\x8b\x08\x00"), 415},
             {"a 20 KB header line", "GET / HTTP/1.1\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n", 431},
             {"101 header lines", manyLines + "\r\n", 431},
             {"a body over 16 KiB", post("/analytics", "Content-Length: 16385\r\n", std::string(16385, ' ')),
              413},
         }) {
        SCOPED_TRACE(c.name);
        // A new connection for each case, since the server must close the one it refused.
        RawHttp connection(server.port);
        connection.send(c.request);
        bool closed = false;
        // Reads on to the close and not just to the end of the answer, because after doubtful
        // framing the remaining bytes must not be taken for another request.
        const std::string answer = connection.readAll(3s, &closed);
        EXPECT_EQ(RawHttp::status(answer), c.status) << answer.substr(0, 200);
        EXPECT_EQ(RawHttp::header(answer, "Connection"), "close");
        EXPECT_TRUE(closed);
    }
    // Form bodies up to 16 KiB are read (the field is too long, not the body).
    RawHttp large(server.port);
    // About 12,000 bytes, below the 16,384 allowed. A 400 that names the email field shows the
    // body was read and parsed; a refusal by size would have been 413.
    const std::string body = form + "&email=" + std::string(12000, 'e');
    large.send(
        post("/leaderboard/score2.php", "Content-Length: " + std::to_string(body.size()) + "\r\n", body));
    const std::string answer = large.readAnswer(3s);
    EXPECT_EQ(RawHttp::status(answer), 400);
    EXPECT_NE(answer.find("email"), std::string::npos);
}

TEST(HostileTraffic, PipelinedRequestsAreAnsweredInOrder) {
    RunningServer server;
    RawHttp connection(server.port);
    // Two bytes of valid JSON that lack the document's fields, so the route answers 400 while the
    // framing stays correct and the next request can be found.
    const std::string analytics = post("/analytics", "Content-Length: 2\r\n", "{}");
    // Sent in one go, before any answer is read. The last request asks for the close, which is
    // what lets readAll() below finish before its time is up.
    connection.send(kEvents + analytics + "GET /nowhere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    bool closed = false;
    const std::string all = connection.readAll(3s, &closed);
    EXPECT_TRUE(closed);
    std::vector<int> statuses;
    // Finds the status lines in the joined answers. The prefix is nine characters long, so the
    // three digits of the status start at offset 9. This holds as long as no body contains the
    // prefix itself.
    for (size_t at = all.find("HTTP/1.1 "); at != std::string::npos; at = all.find("HTTP/1.1 ", at + 1))
        statuses.push_back(std::stoi(all.substr(at + 9, 3)));
    // Three different statuses, so answers in the wrong order would show.
    EXPECT_EQ(statuses, (std::vector<int>{200, 400, 404}));
}

TEST(HostileTraffic, ABodyAnnouncedWithExpectIsAskedForFirst) {
    // libcurl announces bodies over 1 KiB this way and waits for "100 Continue" before sending.
    RunningServer server;
    RawHttp connection(server.port);
    // Announces two bytes but sends none. The server must speak first, or both sides would wait
    // for each other.
    connection.send(post("/analytics", "Expect: 100-continue\r\nContent-Length: 2\r\n", ""));
    EXPECT_EQ(RawHttp::status(connection.readAnswer(2s)), 100);
    connection.send("{}");
    // The interim 100 does not end the exchange: the real answer follows on the same connection
    // once the body has arrived.
    EXPECT_EQ(RawHttp::status(connection.readAnswer(2s)), 400);
}

TEST(HostileTraffic, ABannerAnswersOneSimpleRangeAndIgnoresMany) {
    TemporaryDirectory dir;
    std::filesystem::create_directories(dir.path + "banners");
    // Ten bytes whose digits are their own offsets, so a body shows at a glance which part was
    // sent.
    std::ofstream(dir.path + "banners/spring.png", std::ios::binary) << "0123456789";
    services::ServerOptions options;
    options.banners = dir.path + "banners";
    RunningServer server(options);
    std::string many = "bytes=0-";
    // Makes 2701 ranges that each cover the whole file. Served one by one they would turn a header
    // of about 8 KB into 27,010 bytes, so the answer must be the plain file.
    for (int i = 0; i < 2700; ++i) many += ",0-";
    struct Case {
        std::string range;
        int status;
        std::string body;
    };
    // An open range runs to the end, a leading minus counts from the end (the last three bytes are
    // offsets 7 to 9), and an end past the file is cut to offset 9. A start past the end is a 416.
    // Several ranges or an unknown unit are ignored, which gives 200 and the whole file.
    for (const Case& c : std::vector<Case>{
             {"bytes=2-5", 206, "2345"},
             {"bytes=7-", 206, "789"},
             {"bytes=-3", 206, "789"},
             {"bytes=8-100", 206, "89"},
             {"bytes=20-", 416, ""},
             {many, 200, "0123456789"},
             {"bytes=0-1,3-4", 200, "0123456789"},
             {"lines=1-2", 200, "0123456789"},
         }) {
        RawHttp connection(server.port);
        connection.send("GET /banners/spring.png HTTP/1.1\r\nHost: x\r\nRange: " + c.range + "\r\n\r\n");
        const std::string answer = connection.readAnswer(3s);
        EXPECT_EQ(RawHttp::status(answer), c.status) << c.range.substr(0, 40);
        // The body of a 416 is left open here; for the other statuses it must match exactly.
        if (c.status != 416) {
            EXPECT_EQ(RawHttp::body(answer), c.body) << c.range.substr(0, 40);
        }
    }
}

// A store whose writes wait until released, as a stopped database makes them.
class WaitingStore : public services::Store {
public:
    // Keeps only a reference, so the inner store must outlive this one.
    explicit WaitingStore(services::Store& inner) : inner_(inner) {}
    // Blocks the calling thread until release(), then passes the work on. Reads and the schema go
    // straight through, so a test can set up its tables while writes are still held.
    void write(const Work& work) override {
        std::unique_lock<std::mutex> lock(lock_);
        // Counted before the wait, so the number tells how many writers have arrived. It is never
        // lowered again.
        ++waiting;
        // The condition guards against waking without cause, and lets a write that comes after
        // release() through at once.
        released_.wait(lock, [this] { return open_; });
        // Given up before the real write, so released writers do not queue behind this lock.
        lock.unlock();
        inner_.write(work);
    }
    void read(const Work& work) override { inner_.read(work); }
    void prepareSchema(const std::vector<std::string>& statements) override {
        inner_.prepareSchema(statements);
    }
    const char* kind() const override { return "waiting"; }
    void release() {
        std::lock_guard<std::mutex> lock(lock_);
        // Set under the lock, so a writer cannot check the flag, miss the change and then sleep
        // through the notification. It stays set: later writes no longer wait.
        open_ = true;
        released_.notify_all();
    }
    // Atomic because the test's thread polls it without taking the lock.
    std::atomic<int> waiting{0};

private:
    services::Store& inner_;
    std::mutex lock_;
    std::condition_variable released_;
    bool open_ = false;
};

TEST(HostileTraffic, AWaitingStoreHoldsUpNeitherTheEventsRouteNorNewConnections) {
    // Declared first and so destroyed last, after the wrapper and the services that refer to it.
    const auto sqlite = servicestest::makeSqliteStore();
    WaitingStore store(*sqlite);
    services::LeaderboardService leaderboard(store);
    services::EventsService events("", "");
    store.prepareSchema(leaderboard.schema());
    services::ServiceServer::Config config;
    config.threads = 8;
    services::ServiceServer server(config);
    server.add(leaderboard);
    server.add(events);
    // Binding before the thread starts gives the test the port the system chose, so clients know
    // where to connect.
    const int port = server.bind("127.0.0.1", 0);
    std::thread serving([&] { server.run(); });

    const std::string form = "game=pegloom&leaderboard=free&score=5&displayname=Ann&highToLow=0";
    std::vector<RawHttp> submitters;
    for (size_t i = 0; i < 80; ++i) {
        submitters.emplace_back(port, attacker(i * 100));
        submitters.back().send(
            post("/leaderboard/score2.php", "Content-Length: " + std::to_string(form.size()) + "\r\n", form));
    }
    // Waits for all eight workers to be stuck, but at most 5 s, so a failure shows in the check
    // below and not as a hang.
    for (const auto until = Clock::now() + 5s; store.waiting < 8 && Clock::now() < until;)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(store.waiting, 8);  // every worker waits on the store
    EXPECT_EQ(freshRequest(port), 200);
    // Must come before the answers are read: until then the accepted submissions cannot finish.
    store.release();
    int stored = 0, busy = 0;
    for (RawHttp& submitter : submitters) {
        const int status = RawHttp::status(submitter.readAnswer(5s));
        stored += status == 200;
        busy += status == 503;
    }
    // Past the workers' queue a request is told to come back instead of waiting without end.
    EXPECT_EQ(stored + busy, 80);
    // The submissions already held by the workers are part of this total, so a worker's share
    // includes the one it is busy with. The other submissions of the 80 get 503.
    EXPECT_EQ(stored, 8 * static_cast<int>(services::ServiceServer::kQueuedPerWorker));
    // Ends run(), without which the join would wait forever. The join must follow, because
    // destroying a thread that is still joinable terminates the program.
    server.stop();
    serving.join();
}

}  // namespace
