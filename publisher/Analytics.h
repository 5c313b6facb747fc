// Corvane::Analytics: named values (texts, integers, reals) collected on the device, kept in the
// file "corvane_analytics" in the writable directory across runs, and submitted as one JSON
// document to the analytics service with the push id, the package identifier, the player's
// country (looked up once from an IP-geolocation service and stored) and a time stamp. The game
// records nothing itself: the application's life-cycle may call pause (save) and resume (submit).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "publisher/AnalyticsDocument.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace Corvane {

class Analytics : public engine::Ref {
public:
    // The analytics file in the writable directory.
    static constexpr const char* kFileName = "corvane_analytics";
    // The stored country code.
    static constexpr const char* kCountryKey = "corvane_analytics_ip_geo";
    // The host's push-service device id (written by the host).
    static constexpr const char* kDeviceKey = "serverpush_dev_id";
    // Country codes are kept to this many characters.
    static constexpr size_t kMaxCountryLength = 49;

    // Created and initialised on first use; lives until the process ends.
    static Analytics* sharedInstance();

    // Loads the analytics file (and submits what an earlier run saved), then looks the country up
    // unless it is stored already.
    bool init();

    // ---- values: setting a key again replaces its value and moves it to the end ----
    void setString(const char* key, const char* value);
    void setInteger(const char* key, int value);
    void setDouble(const char* key, double value);

    // ---- life-cycle ----
    // Posts every value; nothing is sent while there are none, or without a package id or with an
    // empty stored push id (a push id never stored goes out as "--").
    void submit();
    // Writes the values to the analytics file.
    void pause();
    void resume();

    // ---- HTTP completions (main thread) ----
    void onHttpRequestPostCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestIpGeoCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // The values in setting order.
    const std::vector<AnalyticsDocument::Entry>& values() const { return values_; }

private:
    Analytics() = default;

    void set(const char* key, engine::Value value);
    void loadFile(const std::string& path);
    std::string filePath() const;

    std::vector<AnalyticsDocument::Entry> values_;
};

}  // namespace Corvane
