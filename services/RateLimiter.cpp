/*
 * Token buckets that refill lazily: no timer runs, and a bucket's level is brought up to date only
 * when a request looks at it. The text form of the limits is parsed over the defaults into two
 * tables indexed by kind, one per address and one per device. Each admitted request then takes one
 * token from the buckets that apply to it, or is refused by an exception that takes none. All
 * buckets share one map and one mutex, so checking and taking happen as a single step.
 */
#include "services/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "services/ListItems.h"
#include "services/RequestError.h"

namespace services {

namespace {

// Indexed by RateKind as well as searched by name, so the order must stay that of the enumerators.
const char* const kKindNames[RateLimits::kKinds] = {"registrations", "submissions", "analytics"};

// "COUNT/SECONDS" with both positive, or "off".
bool parseLimit(const std::string& text, RateLimit& limit) {
    if (text == "off") {
        limit = RateLimit();
        return true;
    }
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    const std::string count = text.substr(0, slash), seconds = text.substr(slash + 1);
    char* end = nullptr;
    const double c = std::strtod(count.c_str(), &end);
    if (count.empty() || *end != '\0') return false;
    const double s = std::strtod(seconds.c_str(), &end);
    if (seconds.empty() || *end != '\0') return false;
    // Written as negated ranges so that NaN, which strtod accepts, fails too. A count below 1
    // could never hold a whole token, so every request would be refused.
    if (!(c >= 1 && c <= 1e9) || !(s > 0 && s <= 1e7)) return false;
    limit = RateLimit{c, s};
    return true;
}

}  // namespace

RateLimits RateLimits::defaults() {
    RateLimits limits;
    // A player registers once; many players may share one address behind a carrier's NAT.
    limits.perAddress = {RateLimit{20, 3600}, RateLimit{600, 60}, RateLimit{600, 60}};
    limits.perDevice = {RateLimit{5, 3600}, RateLimit{30, 60}, RateLimit{12, 60}};
    return limits;
}

std::optional<RateLimits> RateLimits::parse(const std::string& text, std::string& error) {
    RateLimits limits = defaults();
    // Only the whole text "off" clears everything. An empty text is refused, since it splits into
    // one part with no "=".
    if (text == "off") return none();
    for (const ListItem& item : splitList(text, ',')) {
        const bool device = item.name.rfind("device-", 0) == 0;
        const std::string name = device ? item.name.substr(7) : item.name;
        const auto kind = std::find(std::begin(kKindNames), std::end(kKindNames), name);
        if (!item.cut || kind == std::end(kKindNames)) {
            error = "--rate-limits: unknown limit \"" + item.name +
                    "\" (registrations, submissions, analytics, each also with device-)";
            return std::nullopt;
        }
        // Later items overwrite earlier ones, so with "analytics=5/60,analytics=off" the limit
        // ends up off.
        auto& table = device ? limits.perDevice : limits.perAddress;
        if (!parseLimit(item.value, table[static_cast<size_t>(kind - std::begin(kKindNames))])) {
            error = "--rate-limits: " + item.name + " wants COUNT/SECONDS or off";
            return std::nullopt;
        }
    }
    return limits;
}

// Refills at count/seconds tokens per second, capped at `count`, and takes nothing itself. With
// 30/60 that is 0.5 a second: a bucket at 0.25 lacks 0.75 and so waits 1.5 seconds, which admit()
// rounds up to a Retry-After of 2.
double RateLimiter::wait(Bucket& bucket, const RateLimit& limit, Clock::time_point now) {
    const double elapsed = std::chrono::duration<double>(now - bucket.at).count();
    bucket.tokens = std::min(limit.count, bucket.tokens + elapsed * limit.count / limit.seconds);
    bucket.at = now;
    return bucket.tokens >= 1 ? 0 : (1 - bucket.tokens) * limit.seconds / limit.count;
}

RateLimiter::Bucket& RateLimiter::bucket(const std::string& key, const RateLimit& limit,
                                         Clock::time_point now) {
    // A new bucket starts full, so a first request passes; an existing one keeps its tokens and
    // time.
    const auto [found, added] = buckets_.try_emplace(key, Bucket{limit.count, now});
    return found->second;
}

void RateLimiter::sweep(Clock::time_point now) {
    // A bucket left alone for the longest window is full again.
    double longest = 0;
    for (const auto& table : {limits_.perAddress, limits_.perDevice})
        for (const RateLimit& limit : table) longest = std::max(longest, limit.seconds);
    // One cutoff serves every bucket, because any of them refills from empty within its own
    // window, which is never longer than this one.
    const auto full = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(longest));
    for (auto it = buckets_.begin(); it != buckets_.end();)
        it = now - it->second.at >= full ? buckets_.erase(it) : std::next(it);
    // Clearing at three quarters leaves room for many new keys before the next scan of the whole
    // map; the price is that everyone starts again with full buckets.
    if (buckets_.size() >= kMaxBuckets * 3 / 4) buckets_.clear();
}

void RateLimiter::admit(RateKind kind, const std::string& address, const std::string& device) {
    const size_t index = static_cast<size_t>(kind);
    const RateLimit& byAddress = limits_.perAddress[index];
    const RateLimit& byDevice = limits_.perDevice[index];
    const bool countAddress = byAddress.count > 0;
    // A device the client could not name (no push id: "", or the analytics client's "--") is
    // not one device: it counts per address only.
    const bool countDevice = byDevice.count > 0 && !device.empty() && device != "--";
    if (!countAddress && !countDevice) return;
    const Clock::time_point now = Clock::now();
    const std::string prefix = std::string(1, static_cast<char>('0' + index));
    std::lock_guard<std::mutex> lock(lock_);
    // Room for the two buckets this call may add. It must come before the pointers below are
    // taken, since a sweep can erase what they point to.
    if (buckets_.size() + 2 > kMaxBuckets) sweep(now);
    // The prefix keeps kinds, and addresses and devices, apart: a submission from address X uses
    // the key "1aX". `a` stays valid while the second bucket is inserted, as unordered_map does
    // not move its elements.
    Bucket* a = countAddress ? &bucket(prefix + "a" + address, byAddress, now) : nullptr;
    Bucket* d = countDevice ? &bucket(prefix + "d" + device, byDevice, now) : nullptr;
    // Both waits are known before either bucket is charged, and the longer one decides.
    const double seconds = std::max(a ? wait(*a, byAddress, now) : 0.0, d ? wait(*d, byDevice, now) : 0.0);
    if (seconds > 0) {
        const long retry = std::max(1L, static_cast<long>(std::ceil(seconds)));
        throw RequestError(429, std::string("too many ") + kKindNames[index] + ", try again later",
                           {{"Retry-After", std::to_string(retry)}});
    }
    if (a) a->tokens -= 1;
    if (d) d->tokens -= 1;
}

}  // namespace services
