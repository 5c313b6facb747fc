// AnalyticsService: receives the documents the game's analytics client posts to "/analytics"
// (at most kMaxDocumentBytes of JSON: device, platform, country, app, ts and the named values in
// "data") and keeps each one whole with its arrival time; anything else is refused with 400.
// The summary counts documents and devices per app and arrival day (UTC), for
// `pegloom-services analytics-summary`. The typed operations are its part of the store and can be
// called without HTTP.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/HttpMessage.h"
#include "services/RateLimiter.h"
#include "services/Service.h"
#include "services/Store.h"

namespace services {

class AnalyticsService : public Service {
public:
    static constexpr size_t kMaxDocumentBytes = 4096;
    static constexpr size_t kMaxFieldBytes = 512;

    // The fields of an accepted document.
    struct Document {
        std::string device;
        std::string platform;
        std::string country;
        std::string app;
        int64_t timestamp = 0;
        std::string text;  // the document as received
    };
    struct DaySummary {
        std::string app;
        std::string day;  // YYYY-MM-DD, UTC
        int64_t documents = 0;
        int64_t devices = 0;
    };

    // `limits` counts documents per client address and device; none: no limits.
    explicit AnalyticsService(Store& store, std::shared_ptr<RateLimiter> limits = nullptr)
        : store_(store), limits_(limits ? std::move(limits) : std::make_shared<RateLimiter>()) {}

    std::vector<std::string> schema() const override;
    void addRoutes(Router& router) override;

    // ---- operations ----
    // The document when `text` is exactly one JSON document (nothing after it, no NUL) of the client's shape;
    // otherwise none, with `error` saying why.
    static std::optional<Document> check(const std::string& text, std::string& error);
    // Keeps the document with its arrival time (microseconds since 1970, UTC).
    void keep(const Document& document, int64_t arrivedUs);
    // Per app and day, in that order.
    std::vector<DaySummary> summary();

private:
    void onDocument(const HttpRequest& request, HttpResponse& response);

    Store& store_;
    std::shared_ptr<RateLimiter> limits_;
};

}  // namespace services
