/*
 * Drives the shared HTTP client against a server on the loopback interface and checks what its
 * completion callbacks receive. A typical test registers handlers, starts the server, sends tagged
 * requests and calls finish(), which pumps the main-thread queue until the expected callbacks have
 * run. The results gather in one recorder and come back in sending order, so a test can index them
 * however the transfers overlapped. Handlers that must hang wait on a gate, which the fixture
 * opens before its server is destroyed.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpResponse.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MainThreadQueue;
using testing_support::LoopbackServer;

constexpr auto kPoll = std::chrono::milliseconds(5);
constexpr int kPollLimit = 2000;  // 10 s at most for anything to arrive

// Lets a handler hang until the test lets it go (bounded, so a failing test cannot hang).
class Gate {
public:
    // Counts the caller before blocking, under the same mutex, so waiting() == 2 means two
    // handlers have really been entered. A handler that comes after open() finds the predicate
    // true and returns at once.
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_;
        open_.wait_for(lock, std::chrono::seconds(10), [this] { return opened_; });
    }
    int waiting() {
        std::lock_guard<std::mutex> lock(mutex_);
        return waiting_;
    }
    bool isOpen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return opened_;
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            opened_ = true;
        }
        // Several handlers may hang on the same gate, so all are woken; the mutex is already free
        // by then, and they need it to return from the wait.
        open_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable open_;
    // Never counted down: it is the number of wait() calls so far, not of the threads blocked now.
    int waiting_ = 0;
    bool opened_ = false;
};

// Holds values instead of the response pointer, so a test can check them after the callback has
// returned.
struct Completion {
    std::string tag;
    bool succeeded;
    long status;
    std::string body;
    std::string errorText;
    std::thread::id thread;
};

// Game code passes (target, member function) pairs; the tests do the same.
struct Recorder {
    std::vector<Completion> completions;

    // Takes no lock: the vector is also read by the test's thread, so this relies on callbacks
    // running only from runPending() there. The stored thread id lets a test check that.
    void onCompleted(HttpClient*, HttpResponse* response) {
        completions.push_back({response->request()->tag(), response->succeeded(), response->statusCode(),
                               response->body(), response->errorText(), std::this_thread::get_id()});
    }
};

// The destructor's body runs before the members are destroyed, so the gate is open by the time
// server_ goes away.
class HttpClientTest : public ::testing::Test {
protected:
    // Stalled handlers must not keep the server from stopping.
    ~HttpClientTest() override { gate_.open(); }

    // The client is one object for all tests. Setting the limits again here keeps a 2 s time-out
    // or a 1024-byte cap from one test out of the next.
    void SetUp() override {
        HttpClient& client = HttpClient::shared();
        client.setConnectTimeout(5);
        client.setTimeout(5);
        client.setMaxBodySize(4 * 1024 * 1024);
    }

    // Sends one request and notes its tag for the ordering in finish(). Tags must differ within a
    // test, because sentIndex() finds only the first match.
    void send(const std::string& tag, const std::string& url,
              HttpRequest::Method method = HttpRequest::Method::Get, const std::string& body = "",
              bool followRedirects = true) {
        HttpRequest* request = HttpRequest::create();
        request->setMethod(method);
        request->setUrl(url);
        request->setBody(body);
        request->setFollowRedirects(followRedirects);
        request->setTag(tag);
        // The callback points into this fixture, so a test has to see its requests completed
        // before it ends; finish() takes care of that.
        request->setCompletion({&recorder_, &Recorder::onCompleted});
        HttpClient::shared().send(request);
        sent_.push_back(tag);
        // The end of the frame: only the client keeps the request now.
        engine::ReleasePool::shared().drain();
    }

    // Runs the main-thread queue until `count` completions arrived, proves no request completes
    // twice (once the client is idle, nothing more is waiting for the main thread) and answers
    // the completions in the order their requests were sent.
    std::vector<Completion> finish(size_t count) {
        awaitCompletions(count);
        // The order matters: first the expected callbacks run, then the worker becomes idle, and
        // only then can a last run of the queue bring out a surplus completion for the count to
        // catch.
        HttpClient::shared().waitForWorker();
        MainThreadQueue::shared().runPending();
        EXPECT_EQ(recorder_.completions.size(), count);
        std::vector<Completion> inSentOrder = recorder_.completions;
        std::stable_sort(
            inSentOrder.begin(), inSentOrder.end(),
            [this](const Completion& a, const Completion& b) { return sentIndex(a.tag) < sentIndex(b.tag); });
        return inSentOrder;
    }
    // A tag that was not sent through send() gives sent_.size() and so sorts last.
    size_t sentIndex(const std::string& tag) const {
        return std::find(sent_.begin(), sent_.end(), tag) - sent_.begin();
    }

    // Sleeps only when the queue had nothing to run. It gives up silently at the limit, so callers
    // compare the count themselves.
    void awaitCompletions(size_t count) {
        for (int i = 0; i < kPollLimit && recorder_.completions.size() < count; ++i) {
            if (MainThreadQueue::shared().runPending() == 0) std::this_thread::sleep_for(kPoll);
        }
    }

    // Declared before the server so it outlives the handlers waiting on it.
    Gate gate_;
    LoopbackServer server_;
    Recorder recorder_;
    std::vector<std::string> sent_;
};

// Builds its request by hand because send() sets no headers. It watches pendingCount() without
// running the queue, to catch the moment when the answer is there but the callback has not run.
TEST_F(HttpClientTest, GetCompletesOnTheMainThreadOnlyWhenItsQueueRuns) {
    server_.server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("X-Check") == "yes" ? "hello" : "header missing", "text/plain");
    });
    server_.start();

    HttpRequest* request = HttpRequest::create();
    request->setUrl(server_.url("/hello"));
    request->setHeaders({"X-Check: yes"});
    request->setTag("hello");
    request->setCompletion({&recorder_, &Recorder::onCompleted});
    HttpClient::shared().send(request);
    engine::ReleasePool::shared().drain();

    for (int i = 0; i < kPollLimit && MainThreadQueue::shared().pendingCount() == 0; ++i) {
        std::this_thread::sleep_for(kPoll);
    }
    ASSERT_EQ(MainThreadQueue::shared().pendingCount(), 1u);
    EXPECT_TRUE(recorder_.completions.empty()) << "completion ran before the main thread asked";
    MainThreadQueue::shared().runPending();
    ASSERT_EQ(recorder_.completions.size(), 1u);

    // The one completion has already been recorded, so this waits for nothing new; it checks that
    // no second one follows.
    const auto& done = finish(1);
    EXPECT_EQ(done[0].tag, "hello");
    EXPECT_TRUE(done[0].succeeded);
    EXPECT_EQ(done[0].status, 200);
    EXPECT_EQ(done[0].body, "hello");
    EXPECT_EQ(done[0].errorText, "");
    EXPECT_EQ(done[0].thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, PostSendsTheBodyByteForByte) {
    // The explicit length keeps the zero byte and the tail: 23 characters, the zero and 4 more
    // make 28. Built from the bare literal, the string would end after 23.
    const std::string body("game=pegloom&name=a%20b\0tail", 28);
    server_.server.Post("/score", [&body](const httplib::Request& req, httplib::Response& res) {
        // The comparison happens on the server's side and travels back as the status, so the test
        // needs no state shared between threads.
        res.status = req.body == body ? 201 : 400;
        res.set_content(req.body == body ? "stored" : "body differs", "text/plain");
    });
    server_.start();

    send("post", server_.url("/score"), HttpRequest::Method::Post, body);

    const auto& done = finish(1);
    EXPECT_TRUE(done[0].succeeded);
    EXPECT_EQ(done[0].status, 201);
    EXPECT_EQ(done[0].body, "stored");
}

TEST_F(HttpClientTest, HttpErrorStatusCompletesUnsucceededWithItsBody) {
    server_.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    server_.start();

    send("missing", server_.url("/missing"));

    const auto& done = finish(1);
    EXPECT_FALSE(done[0].succeeded);
    EXPECT_EQ(done[0].status, 404);
    EXPECT_EQ(done[0].body, "no such page");
    EXPECT_NE(done[0].errorText, "");
}

TEST_F(HttpClientTest, RedirectsAreFollowedUnlessTheRequestSaysNot) {
    server_.server.Post("/moved", [this](const httplib::Request&, httplib::Response& res) {
        // Status 307 obliges the client to repeat the method and the body. The target is
        // registered for POST only and echoes the body, so a switch to GET or a dropped body would
        // show.
        res.set_redirect(server_.url("/target"), 307);
    });
    server_.server.Post("/target", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("reached with " + req.body, "text/plain");
    });
    server_.start();

    send("follow", server_.url("/moved"), HttpRequest::Method::Post, "secret");
    send("stay", server_.url("/moved"), HttpRequest::Method::Post, "secret", false);

    const auto& done = finish(2);
    EXPECT_EQ(done[0].status, 200);
    EXPECT_EQ(done[0].body, "reached with secret");
    EXPECT_EQ(done[1].status, 307);
    EXPECT_FALSE(done[1].succeeded);
    EXPECT_EQ(done[1].body.find("reached"), std::string::npos);
}

TEST_F(HttpClientTest, RefusedConnectionHasANegativeStatus) {
    server_.start();
    testing_support::RefusingPort refusing;
    ASSERT_NO_FATAL_FAILURE(refusing.open());

    send("refused", refusing.url("/"));

    const auto& done = finish(1);
    EXPECT_FALSE(done[0].succeeded);
    // A negative status means that no HTTP answer was obtained, which keeps it apart from codes
    // such as 404.
    EXPECT_LT(done[0].status, 0);
    EXPECT_EQ(done[0].body, "");
    EXPECT_NE(done[0].errorText, "");
}

// A server that keeps a transfer alive with a byte now and then must not stretch it past the
// time-out, and must not hold up the requests sent after it.
TEST_F(HttpClientTest, TheTimeOutBoundsTheWholeExchangeAndSlowAnswersDelayNoOther) {
    server_.server.Get("/dribble", [this](const httplib::Request&, httplib::Response& res) {
        // A byte every 500 ms keeps the connection from ever looking idle for 2 s, so only a limit
        // on the total time can end this transfer.
        res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
            // Two bytes a second for ten seconds, unless the test is over.
            for (int i = 0; i < 20 && !gate_.isOpen(); ++i) {
                if (!sink.write("x", 1)) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
            sink.done();
            return true;
        });
    });
    server_.server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
        gate_.wait();
        res.set_content("too late", "text/plain");
    });
    server_.server.Get("/quick", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("quick", "text/plain");
    });
    server_.start();

    HttpClient::shared().setTimeout(2);
    EXPECT_EQ(HttpClient::shared().timeout(), 2);
    const auto started = std::chrono::steady_clock::now();
    send("dribble", server_.url("/dribble"));
    send("stall", server_.url("/stall"));
    send("quick", server_.url("/quick"));

    // Waits for one completion only. Handled one after another, "quick" would have to wait for the
    // slow requests to be cut, and so could not arrive within 2 s.
    awaitCompletions(1);
    ASSERT_EQ(recorder_.completions.size(), 1u);
    EXPECT_EQ(recorder_.completions[0].tag, "quick");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    const auto done = finish(3);
    const auto took = std::chrono::steady_clock::now() - started;
    gate_.open();
    // Left alone, either slow handler would last about 10 s, so finishing within 6 s shows that
    // both were cut, with room for a slow machine.
    EXPECT_LT(took, std::chrono::seconds(6)) << "the slow answers were not cut at 2 s";
    for (size_t i : {0, 1}) {
        EXPECT_FALSE(done[i].succeeded) << done[i].tag;
        EXPECT_LT(done[i].status, 0) << done[i].tag;
        // Some bytes of "dribble" arrive before the cut, but a failed request must not hand over a
        // partial body.
        EXPECT_EQ(done[i].body, "") << done[i].tag;
        EXPECT_NE(done[i].errorText.find("timed out"), std::string::npos) << done[i].errorText;
    }
    EXPECT_TRUE(done[2].succeeded);
    EXPECT_EQ(done[2].body, "quick");
}

TEST_F(HttpClientTest, BodyCapAllowsExactlyTheCap) {
    constexpr size_t kCap = 1024;
    // The number in the path is the size of the answer: /bytes/1025 returns 1025 bytes.
    server_.server.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    server_.start();
    HttpClient::shared().setMaxBodySize(kCap);

    struct Case {
        size_t size;
        bool succeeds;
    };
    // At the cap, one byte over, and far over: 1024 passes, 1025 and 65536 fail. The sizes also
    // serve as tags, and sending order keeps done[i] in step with cases[i].
    const Case cases[] = {{kCap, true}, {kCap + 1, false}, {64 * kCap, false}};
    for (const Case& c : cases) send(std::to_string(c.size), server_.url("/bytes/" + std::to_string(c.size)));

    const auto& done = finish(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(done[i].tag);
        EXPECT_EQ(done[i].succeeded, cases[i].succeeds);
        if (cases[i].succeeds) {
            EXPECT_EQ(done[i].status, 200);
            EXPECT_EQ(done[i].body.size(), cases[i].size);
        } else {
            // The server did answer 200, yet a body over the cap is reported like a transfer
            // failure, without the part already read.
            EXPECT_LT(done[i].status, 0);
            EXPECT_EQ(done[i].body, "");
        }
    }
}

// A certificate nobody vouches for must fail the request before it reaches the server.
TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    server_.start();
    TemporaryDirectory dir;
    const std::string key = dir.path + "key.pem", certificate = dir.path + "cert.pem";
    const std::string generate =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + certificate + " >/dev/null 2>&1";
    if (std::system(generate.c_str()) != 0)
        GTEST_SKIP() << "the openssl tool is needed to make a certificate";
    // Declared outside the block so it outlives the server whose handler increments it.
    std::atomic<int> reached{0};
    {
        LoopbackServer tls(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()), "https");
        tls.server.Get("/secret", [&reached](const httplib::Request&, httplib::Response& res) {
            ++reached;
            res.set_content("secret", "text/plain");
        });
        tls.start();
        send("tls", tls.url("/secret"));
        const auto& done = finish(1);
        EXPECT_FALSE(done[0].succeeded);
        EXPECT_LT(done[0].status, 0);
        EXPECT_EQ(done[0].body, "");
    }
    EXPECT_EQ(reached, 0);
}

TEST_F(HttpClientTest, ExitWhileRequestsAreInFlightEndsCleanly) {
    // This style starts the test program afresh for the child, instead of going on in a fork of a
    // process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if both handlers were entered, so both requests are truly in
    // flight. std::exit destroys static objects but not the fixture, so the gate is still shut
    // when shutdown begins; a crash there would change the exit status.
    EXPECT_EXIT(
        {
            server_.server.Get("/stall",
                               [this](const httplib::Request&, httplib::Response&) { gate_.wait(); });
            server_.start();
            send("stalled", server_.url("/stall"));
            send("also stalled", server_.url("/stall"));
            for (int i = 0; i < kPollLimit && gate_.waiting() < 2; ++i) std::this_thread::sleep_for(kPoll);
            std::exit(gate_.waiting() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HttpClientEscape, EscapesEverythingButUnreservedCharacters) {
    EXPECT_EQ(HttpClient::escape("Az09-._~"), "Az09-._~");
    // A space becomes %20 and not a plus sign, while a real plus becomes %2B, so the two stay
    // distinct.
    EXPECT_EQ(HttpClient::escape("a b&c=d/e?f+g"), "a%20b%26c%3Dd%2Fe%3Ff%2Bg");
    // Escaping works on bytes: one two-byte UTF-8 character gives two escapes.
    EXPECT_EQ(HttpClient::escape("\xC3\xBC"), "%C3%BC");
    EXPECT_EQ(HttpClient::escape(std::string("a\0b", 3)), "a%00b");
    EXPECT_EQ(HttpClient::escape(""), "");
}

}  // namespace
