// RateLimiter: how many registrations, submissions and analytics documents one client address
// and one device may send: a bucket of `count` per `seconds`, refilled evenly, for each kind and
// each address or device. Past it a handler refuses with 429 and Retry-After, before it touches
// the store. `--rate-limits` tunes the buckets:
//   registrations=20/3600,submissions=600/60,device-submissions=30/60,analytics=off
// (names without "device-" count per client address; "off" turns one bucket, or all, off).
#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace services {

enum class RateKind { registration, submission, analytics };

struct RateLimit {
    double count = 0;  // 0: no limit
    double seconds = 1;
};

struct RateLimits {
    static constexpr size_t kKinds = 3;
    std::array<RateLimit, kKinds> perAddress{};
    std::array<RateLimit, kKinds> perDevice{};

    // What `pegloom-services` runs with unless told otherwise.
    static RateLimits defaults();
    static RateLimits none() { return RateLimits(); }
    // `text` applied over the defaults; none with `error` saying what is wrong.
    static std::optional<RateLimits> parse(const std::string& text, std::string& error);
};

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // The buckets kept at most; past it the full ones are dropped (a full bucket is as good as
    // none), then, if that is not enough, all of them.
    static constexpr size_t kMaxBuckets = 200000;

    explicit RateLimiter(RateLimits limits = RateLimits::none()) : limits_(limits) {}

    // Counts one `kind` for `address` and `device` ("" when the request names none). Throws
    // RequestError 429 with Retry-After (whole seconds) when either has none left; then neither
    // is counted.
    void admit(RateKind kind, const std::string& address, const std::string& device);

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    // The seconds until `bucket` holds one, after refilling it to `now`; 0 when it holds one.
    static double wait(Bucket& bucket, const RateLimit& limit, Clock::time_point now);
    Bucket& bucket(const std::string& key, const RateLimit& limit, Clock::time_point now);
    void sweep(Clock::time_point now);

    RateLimits limits_;
    std::mutex lock_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace services
