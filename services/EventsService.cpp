#include "services/EventsService.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>

#include "services/FormFields.h"
#include "services/JsonReply.h"
#include "services/RequestError.h"
#include "services/Router.h"

namespace services {

namespace {

// Shared by parse and the "id" field of a request, so an id that loads can also be asked for.
constexpr size_t kMaxAppBytes = 200;

// Being [[noreturn]], it lets the callers go on as if the value were good. It throws
// std::invalid_argument rather than RequestError because these checks run while loading, with no
// request to answer.
[[noreturn]] void refuse(const std::string& why) {
    throw std::invalid_argument(why);
}

// A text member; a whole number counts as its decimal text where `numberToo`.
std::string entryText(const rapidjson::Value& value, const std::string& where, bool numberToo = false) {
    std::string text;
    if (value.IsString()) {
        text.assign(value.GetString(), value.GetStringLength());
    } else if (numberToo && value.IsInt64()) {
        // 3600 becomes "3600"; 3600.5 is no Int64 and is refused like any other type.
        text = std::to_string(value.GetInt64());
    } else {
        refuse(where + " must be a text");
    }
    // An empty text passes, since only the length and the characters are tested.
    if (text.size() > EventsService::kMaxTextBytes || !isPrintableUtf8(text))
        refuse(where + " is longer than 499 bytes or not printable text");
    return text;
}

// The range equals that of the default bounds in Entry and of the request's "v", so a bound from
// the file compares directly with a requested version.
int64_t entryVersion(const rapidjson::Value& value, const std::string& where) {
    if (!value.IsInt64() || value.GetInt64() < INT32_MIN || value.GetInt64() > INT32_MAX)
        refuse(where + " must be a whole number");
    return value.GetInt64();
}

// Members that are absent keep the defaults of Entry, so `{}` is an entry with empty texts that
// matches any version. If a member is repeated, the last one wins.
EventsService::Entry parseEntry(const rapidjson::Value& value, const std::string& where) {
    if (!value.IsObject()) refuse(where + " must be an object");
    EventsService::Entry entry;
    for (const auto& member : value.GetObject()) {
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        // Extends the place for error messages: entry "app[0]" becomes "app[0].image".
        const std::string at = where + "." + name;
        if (name == "image") {
            entry.image = entryText(member.value, at);
        } else if (name == "param") {
            entry.param = entryText(member.value, at);
        } else if (name == "timeleft") {
            entry.timeleft = entryText(member.value, at, true);
        } else if (name == "minVersion") {
            entry.minVersion = entryVersion(member.value, at);
        } else if (name == "maxVersion") {
            entry.maxVersion = entryVersion(member.value, at);
        } else {
            // Refusing unknown names turns a misspelling such as "minversion" into an error at
            // start instead of a bound that is silently missing.
            refuse(where + " has an unknown member \"" + name + "\"");
        }
    }
    return entry;
}

std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) refuse("cannot read the events file " + path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad(), so this catches real read errors and keeps
    // a partly read file from being parsed.
    if (file.bad()) refuse("cannot read the events file " + path);
    return text;
}

bool servableName(const std::string& name) {
    return !name.empty() && name[0] != '.' && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-' || c == '_';
    });
}

// The last extension decides, in any case: "a.b.PNG" is image/png. The cast to unsigned char is
// needed because std::tolower is undefined for negative values other than EOF.
const char* pictureType(const std::string& name) {
    const std::string extension = std::filesystem::path(name).extension().string();
    std::string lower;
    for (char c : extension) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == ".png") return "image/png";
    if (lower == ".jpg" || lower == ".jpeg") return "image/jpeg";
    if (lower == ".gif") return "image/gif";
    if (lower == ".webp") return "image/webp";
    return "application/octet-stream";
}

// One range of the simple forms "bytes=FIRST-LAST", "bytes=FIRST-" or "bytes=-SUFFIX" answers 206
// with that part (416 when it lies past the end); anything else (several ranges, other units)
// is ignored and the whole file sent.
void sendRange(const std::string& range, std::shared_ptr<const std::string> bytes, HttpResponse& response) {
    const size_t size = bytes->size();
    const auto whole = [&] {
        response.status = 200;
        response.sharedBody = std::move(bytes);
    };
    if (range.rfind("bytes=", 0) != 0) return whole();
    const std::string bounds = range.substr(6);
    const size_t dash = bounds.find('-');
    if (dash == std::string::npos || bounds.find_first_not_of("0123456789-") != std::string::npos ||
        bounds.find('-', dash + 1) != std::string::npos)
        return whole();
    const std::string first = bounds.substr(0, dash), last = bounds.substr(dash + 1);
    if ((first.empty() && last.empty()) || first.size() > 18 || last.size() > 18) return whole();
    uint64_t from = 0, to = size == 0 ? 0 : size - 1;
    if (first.empty()) {
        const uint64_t suffix = std::stoull(last);
        if (suffix == 0) return whole();
        from = suffix >= size ? 0 : size - suffix;
    } else {
        from = std::stoull(first);
        if (!last.empty()) to = std::min<uint64_t>(std::stoull(last), to);
        if (!last.empty() && std::stoull(last) < from) return whole();
    }
    if (from >= size) {
        throw RequestError(416, "range not satisfiable",
                           {{"Content-Range", "bytes */" + std::to_string(size)}});
    }
    response.status = 206;
    response.setHeader("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" +
                                            std::to_string(size));
    response.body = bytes->substr(from, to - from + 1);
}

}  // namespace

EventsService::EventsService(const std::string& eventsFile, const std::string& bannerDir)
    : bannerDir_(bannerDir) {
    if (!eventsFile.empty()) catalog_ = parse(readWhole(eventsFile));
    if (bannerDir.empty()) return;
    std::error_code error;
    std::filesystem::directory_iterator listing(bannerDir, error);
    if (error) refuse("cannot list the banner folder " + bannerDir);
    for (const auto& file : listing) {
        const std::string name = file.path().filename().string();
        if (servableName(name) && file.is_regular_file(error)) banners_.push_back(name);
    }
    std::sort(banners_.begin(), banners_.end());
}

EventsService::Catalog EventsService::parse(const std::string& text) {
    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (parsed.HasParseError())
        refuse(std::string("the events file is not JSON: ") +
               rapidjson::GetParseError_En(parsed.GetParseError()) + " at byte " +
               std::to_string(parsed.GetErrorOffset()));
    if (!parsed.IsObject()) refuse("the events file must be an object of app ids");
    Catalog catalog;
    for (const auto& app : parsed.GetObject()) {
        const std::string id(app.name.GetString(), app.name.GetStringLength());
        if (id.empty() || id.size() > kMaxAppBytes || !isPrintableUtf8(id))
            refuse("the app id \"" + id.substr(0, 40) + "\" is empty, too long or not printable");
        if (!app.value.IsArray()) refuse("the entries of \"" + id + "\" must be a list");
        std::vector<Entry>& entries = catalog[id];
        for (rapidjson::SizeType i = 0; i < app.value.Size(); ++i)
            entries.push_back(parseEntry(app.value[i], id + "[" + std::to_string(i) + "]"));
    }
    return catalog;
}

// Both bounds are inclusive: an entry for 2 to 5 is found for versions 2 and 5 but not for 1 or 6.
// An app without entries gives an empty list, not an error.
std::vector<EventsService::Entry> EventsService::entriesFor(const std::string& app, int64_t version) const {
    std::vector<Entry> found;
    const auto entries = catalog_.find(app);
    if (entries == catalog_.end()) return found;
    for (const Entry& entry : entries->second)
        if (version >= entry.minVersion && version <= entry.maxVersion) found.push_back(entry);
    return found;
}

void EventsService::addRoutes(Router& router) {
    using namespace std::placeholders;
    router.add("GET", "/corvanegames/events.php", std::bind(&EventsService::onEvents, this, _1, _2),
               Router::Runs::atOnce);
    for (const std::string& name : banners_) {
        const std::string path = (std::filesystem::path(bannerDir_) / name).string();
        router.add(
            "GET", "/banners/" + name,
            [this, path, name](const HttpRequest& request, HttpResponse& response) {
                std::shared_ptr<const std::string> bytes = files_.load(path);
                if (!bytes) throw RequestError(404, "not found");
                response.setHeader("Content-Type", pictureType(name));
                response.setHeader("Accept-Ranges", "bytes");
                sendRange(request.header("Range"), std::move(bytes), response);
            },
            Router::Runs::atOnce);
    }
}

void EventsService::onEvents(const HttpRequest& request, HttpResponse& response) const {
    const FormFields fields(request);
    const std::string app = fields.text("id", kMaxAppBytes);
    fields.text("platform", 40, false);
    const int64_t version = fields.has("v") ? fields.integer("v", INT32_MIN, INT32_MAX) : 0;
    const std::vector<Entry> entries = entriesFor(app, version);
    replyJson(response, 200, [&](JsonWriter& json) {
        json.StartArray();
        for (const Entry& entry : entries) {
            json.StartObject();
            writeText(json, "image", entry.image);
            writeText(json, "param", entry.param);
            writeText(json, "timeleft", entry.timeleft);
            json.EndObject();
        }
        json.EndArray();
    });
}

}  // namespace services
