// Rate limits per client address and per device: the --rate-limits forms, the buckets, and 429
// with Retry-After on the routes that write, before anything is stored.
#include "services/RateLimiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/RequestError.h"
#include "tests/services/RawHttp.h"
#include "tests/services/RunningServer.h"

namespace {

using services::RateKind;
using services::RateLimiter;
using services::RateLimits;
using servicestest::RawHttp;

// Tests the limits from their text form up to the HTTP answer. RateLimits::parse turns
// "name=COUNT/SECONDS" entries into limits per address and per device, RateLimiter::admit spends
// from the matching buckets or throws a RequestError, and a running server turns that into a 429.
// Requests spend what later ones find, so the order of calls within a test matters. The waits
// expected in Retry-After are SECONDS divided by COUNT, the time for one more request to become
// available.
TEST(RateLimits, ParsesOverTheDefaultsAndRefusesOtherForms) {
    std::string error;
    const auto tuned = RateLimits::parse("registrations=3/60,device-submissions=off,analytics=2/1", error);
    ASSERT_TRUE(tuned) << error;
    const RateLimits defaults = RateLimits::defaults();
    EXPECT_EQ(tuned->perAddress[0].count, 3);
    EXPECT_EQ(tuned->perAddress[0].seconds, 60);
    // "off" is stored as a count of 0. It reaches the device limit alone: the address limit at the
    // same index keeps its default, as the next check shows.
    EXPECT_EQ(tuned->perDevice[1].count, 0);
    EXPECT_EQ(tuned->perAddress[1].count, defaults.perAddress[1].count);
    EXPECT_EQ(tuned->perDevice[2].count, defaults.perDevice[2].count);
    EXPECT_FALSE(RateLimits::parse("analytics=0.5/1", error));  // a bucket holds at least one
    const auto off = RateLimits::parse("off", error);
    ASSERT_TRUE(off);
    for (const auto& limit : off->perAddress) EXPECT_EQ(limit.count, 0);
    // In order: empty text, an unknown name, no value, no seconds, zero seconds, a count that is
    // no number, a device prefix without a name, and a trailing comma that leaves an empty entry.
    for (const char* bad : {"", "logins=1/60", "registrations", "registrations=5", "registrations=5/0",
                            "registrations=x/60", "device-=1/60", "registrations=1/60,"}) {
        EXPECT_FALSE(RateLimits::parse(bad, error)) << bad;
        EXPECT_NE(error.find("--rate-limits"), std::string::npos) << bad;
    }
}

// Turns admit's outcome into a status: 200 when it returns, the exception's own status when it
// throws. It is no mere query, since an admitted call spends from the buckets. `retryAfter` keeps
// its old value unless a refusal carries that header.
int statusOf(RateLimiter& limiter, RateKind kind, const std::string& address, const std::string& device,
             std::string* retryAfter = nullptr) {
    try {
        limiter.admit(kind, address, device);
        return 200;
    } catch (const services::RequestError& refused) {
        for (const auto& [name, value] : refused.headers())
            if (name == "Retry-After" && retryAfter) *retryAfter = value;
        return refused.status();
    }
}

TEST(RateLimiter, CountsEachAddressAndEachDeviceOnItsOwn) {
    std::string error;
    // An address may send 3 and a device 2 per minute. One request comes back after 20 s or 30 s,
    // far longer than the test runs, so refilling does not disturb the counts.
    RateLimiter limiter(*RateLimits::parse("submissions=3/60,device-submissions=2/60", error));
    EXPECT_EQ(statusOf(limiter, RateKind::submission, "10.0.0.1", "ann"), 200);
    EXPECT_EQ(statusOf(limiter, RateKind::submission, "10.0.0.1", "ann"), 200);
    std::string retryAfter;
    // The address is new, but ann's two are spent. At 2 per 60 s the next is available after 60 /
    // 2 = 30 s.
    EXPECT_EQ(statusOf(limiter, RateKind::submission, "10.0.0.2", "ann", &retryAfter), 429);  // her device
    EXPECT_EQ(retryAfter, "30");
    EXPECT_EQ(statusOf(limiter, RateKind::submission, "10.0.0.1", "bo"), 200);
    EXPECT_EQ(statusOf(limiter, RateKind::submission, "10.0.0.1", "cy"), 429);  // the address
    EXPECT_EQ(statusOf(limiter, RateKind::submission, "10.0.0.2", "cy"), 200);  // a refusal counted nothing
    EXPECT_EQ(statusOf(limiter, RateKind::registration, "10.0.0.1", "ann"), 200);  // another kind
    // Clients without a push id all send the same placeholder: it is no one device.
    for (const char* unnamed : {"", "--"}) {
        // Three requests per placeholder would exceed the device limit of 2 if it counted as a
        // device. The address changes each time and is used twice in all, which stays under its
        // limit of 3.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(statusOf(limiter, RateKind::submission, "10.0.1." + std::to_string(i), unnamed), 200)
                << unnamed;
    }
}

// Both limits are met from one address, 127.0.0.1. The score form carries no id of an existing
// player, so each accepted post registers a new one, even under the same name.
TEST(RateLimiter, RefusesOnTheRoutesBeforeAnythingIsStored) {
    services::ServerOptions options;
    std::string error;
    options.rateLimits = *RateLimits::parse("registrations=2/3600,device-analytics=1/60", error);
    servicestest::RunningServer server(options);
    const std::string form = "game=pegloom&leaderboard=free&score=50&displayname=Ann&highToLow=0";
    // Opens a new connection for each request, so the counts must hold across connections.
    const auto post = [&](const std::string& path, const std::string& body) {
        RawHttp connection(server.port);
        connection.send("POST " + path +
                        " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                        "Content-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body);
        return connection.readAnswer(std::chrono::seconds(3));
    };
    EXPECT_EQ(RawHttp::status(post("/leaderboard/score2.php", form)), 200);
    EXPECT_EQ(RawHttp::status(post("/leaderboard/score2.php", form)), 200);
    const std::string third = post("/leaderboard/score2.php", form);
    EXPECT_EQ(RawHttp::status(third), 429);
    // Two registrations per hour make one available every 3600 / 2 = 1800 s.
    EXPECT_EQ(RawHttp::header(third, "Retry-After"), "1800");
    const auto document = [](const std::string& device) {
        return "{\"device\":\"" + device +
               "\",\"platform\":\"android\",\"country\":\"\",\"app\":\"a\",\"ts\":1,\"data\":{}}";
    };
    // The third post comes from the same address with another device and passes, so the refusal
    // before it was for the device d1.
    EXPECT_EQ(RawHttp::status(post("/analytics", document("d1"))), 200);
    EXPECT_EQ(RawHttp::status(post("/analytics", document("d1"))), 429);
    EXPECT_EQ(RawHttp::status(post("/analytics", document("d2"))), 200);
    // Three requests of each sort were sent and one of each refused; two rows in each table show
    // that the refused ones left nothing behind.
    server.store->read([](services::StoreSession& session) {
        EXPECT_EQ(
            services::storeInteger(session.query("SELECT COUNT(*) FROM leaderboard_players").at(0).at(0)), 2);
        EXPECT_EQ(
            services::storeInteger(session.query("SELECT COUNT(*) FROM analytics_documents").at(0).at(0)), 2);
    });
}

TEST(RateLimiter, BehindATrustedProxyCountsTheAddressItForwards) {
    std::string error;
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted proxy" : "no trusted proxy");
        services::ServerOptions options;
        options.rateLimits = *RateLimits::parse("registrations=1/3600", error);
        // parse returns a complete set of options that replaces the one above, so the rate limit
        // has to be given again here.
        if (trusted)
            options = *services::ServerOptions::parse(
                {"--rate-limits", "registrations=1/3600", "--trusted-proxy", "127.0.0.1"}, error);
        servicestest::RunningServer server(options);
        const std::string form = "game=pegloom&leaderboard=free&score=50&displayname=Ann&highToLow=0";
        const auto from = [&](const std::string& forwardedFor) {
            RawHttp connection(server.port);
            connection.send(
                "POST /leaderboard/score2.php HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + forwardedFor +
                "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                std::to_string(form.size()) + "\r\n\r\n" + form);
            return RawHttp::status(connection.readAnswer(std::chrono::seconds(3)));
        };
        EXPECT_EQ(from("10.1.1.1"), 200);
        // The proxy appends what it saw; a made-up first address changes nothing.
        EXPECT_EQ(from("10.9.9.9, 10.1.1.1"), 429);
        EXPECT_EQ(from("10.2.2.2"), trusted ? 200 : 429);
        EXPECT_EQ(from("not an address"), trusted ? 200 : 429);  // the proxy itself
    }
}

}  // namespace
