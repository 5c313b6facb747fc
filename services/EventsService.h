// EventsService: the promotion event service the game's promotion layer asks
// ("/corvanegames/events.php?id=APP&platform=...&v=VERSION"). It answers the JSON list of entries
// ("image", "param", "timeleft") configured for that app and version in the events file, `[]` for
// an app the file does not name, and serves the banner pictures of one folder under "/banners/".
//
// The events file (`--events FILE`), read once at start:
//   { "<app id>": [ { "image": "http://host/banners/spring.png", "param": "shop",
//                     "timeleft": "3600", "minVersion": 2, "maxVersion": 5 }, ... ], ... }
// Every entry member is optional: "image", "param" and "timeleft" are texts (a whole number is
// taken for "timeleft" too), "minVersion" and "maxVersion" bound the versions it is sent to.
// The banner folder (`--banners DIR`) is listed once at start; only its regular files whose names
// are letters, digits, ".", "-" and "_" are served, so no request can name another file. A
// banner answers one simple Range ("bytes=0-99") with 206 and ignores any other.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/FileCache.h"
#include "services/HttpMessage.h"
#include "services/Service.h"

namespace services {

class EventsService : public Service {
public:
    static constexpr size_t kMaxTextBytes = 499;

    struct Entry {
        std::string image;
        std::string param;
        std::string timeleft;
        int64_t minVersion = INT32_MIN;
        int64_t maxVersion = INT32_MAX;
    };
    using Catalog = std::map<std::string, std::vector<Entry>>;  // app id -> entries in file order

    // Throws std::invalid_argument naming the problem when the file cannot be read or has another
    // shape, or the folder cannot be listed. Empty names mean "none".
    EventsService(const std::string& eventsFile, const std::string& bannerDir);

    std::vector<std::string> schema() const override { return {}; }
    void addRoutes(Router& router) override;

    // ---- operations ----
    // The catalog in an events file's text; throws std::invalid_argument.
    static Catalog parse(const std::string& text);
    // The entries for that app and version, in file order.
    std::vector<Entry> entriesFor(const std::string& app, int64_t version) const;

private:
    void onEvents(const HttpRequest& request, HttpResponse& response) const;

    Catalog catalog_;
    std::string bannerDir_;
    std::vector<std::string> banners_;
    FileCache files_;
};

}  // namespace services
