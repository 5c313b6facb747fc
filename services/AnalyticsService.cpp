/*
 * Takes analytics documents over HTTP, checks and stores them, and counts them per app and day.
 * onDocument runs check, the rate limit and keep in that order and replies only after the write,
 * so a document that fails check ends in a 400 with nothing stored. keep derives the day from the
 * arrival time, not from the document's own "ts", and summary groups by that day.
 */
#include "services/AnalyticsService.h"

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <set>

#include "services/Clock.h"
#include "services/FormFields.h"
#include "services/JsonReply.h"
#include "services/RequestError.h"
#include "services/Router.h"

namespace services {

namespace {

// "YYYY-MM-DD" of a UTC time in microseconds.
std::string utcDay(int64_t microseconds) {
    // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024-01.
    const std::tm utc = utcParts(microseconds);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return text;
}

// A text member of the document: present, a string, printable UTF-8, at most kMaxFieldBytes.
bool textMember(const rapidjson::Value& document, const char* name, bool mayBeEmpty, std::string& out,
                std::string& error) {
    const auto found = document.FindMember(name);
    if (found == document.MemberEnd() || !found->value.IsString()) {
        error = std::string("\"") + name + "\" must be a text";
        return false;
    }
    // Copied by length, so a NUL written as an escape stays in the text and reaches the check
    // below instead of cutting the text short.
    out.assign(found->value.GetString(), found->value.GetStringLength());
    if (out.size() > AnalyticsService::kMaxFieldBytes || !isPrintableUtf8(out) ||
        (!mayBeEmpty && out.empty())) {
        error = std::string("\"") + name + "\" is empty, too long or not printable text";
        return false;
    }
    return true;
}

// Objects, arrays and booleans are refused, which keeps "data" one level deep.
bool isValue(const rapidjson::Value& value) {
    return value.IsString() || value.IsNumber() || value.IsNull();
}

}  // namespace

// ---- schema ----

std::vector<std::string> AnalyticsService::schema() const {
    return {
        "CREATE TABLE IF NOT EXISTS analytics_documents ("
        " arrived_us BIGINT NOT NULL, arrival_day TEXT NOT NULL, app TEXT NOT NULL, device TEXT NOT NULL,"
        " platform TEXT NOT NULL, country TEXT NOT NULL, sent_ts BIGINT NOT NULL, document TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS analytics_documents_by_app_day ON analytics_documents (app, arrival_day, "
        "device)",
    };
}

// ---- routes ----

void AnalyticsService::addRoutes(Router& router) {
    using namespace std::placeholders;
    // The handler holds a bare `this`, so the service must live as long as the router may call it.
    router.add("POST", "/analytics", std::bind(&AnalyticsService::onDocument, this, _1, _2));
}

void AnalyticsService::onDocument(const HttpRequest& request, HttpResponse& response) {
    std::string error;
    const std::optional<Document> document = check(request.body, error);
    if (!document) throw RequestError(400, error);
    // The limiter wants the device name, which is known only once the document has passed check.
    limits_->admit(RateKind::analytics, request.clientAddress, document->device);
    keep(*document, nowMicroseconds());
    replyJson(response, 200, [](JsonWriter& json) {
        json.StartObject();
        json.Key("stored");
        json.Bool(true);
        json.EndObject();
    });
}

// ---- operations ----

std::optional<AnalyticsService::Document> AnalyticsService::check(const std::string& text,
                                                                  std::string& error) {
    // Measured first, which bounds the work of the scan and the parse below.
    if (text.size() > kMaxDocumentBytes) {
        error = "the document is larger than 4 KiB";
        return std::nullopt;
    }
    // The parser takes a NUL for the end of its input, so a NUL would cut what is kept.
    if (std::memchr(text.data(), '\0', text.size())) {
        error = "the document holds a NUL byte";
        return std::nullopt;
    }
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
    rapidjson::Document parsed;
    // Iterative parsing keeps nesting off the call stack, where a body of nothing but "[" would
    // otherwise recurse once per byte. Stopping when done ends the parse after the first value
    // without an error, which leaves anything behind it to the Tell check.
    parsed.ParseStream<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag>(in);
    if (parsed.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(parsed.GetParseError());
        return std::nullopt;
    }
    // Tell is the number of bytes consumed: for "{} x" the parse stops after 2 of 4 bytes, so the
    // document is refused.
    if (in.Tell() != text.size()) {
        error = "bytes after the document";
        return std::nullopt;
    }
    if (!parsed.IsObject()) {
        error = "the document must be an object";
        return std::nullopt;
    }
    static const std::set<std::string> kMembers = {"device", "platform", "country", "app", "ts", "data"};
    // RapidJSON keeps repeated members and FindMember finds the first, so a repeat could leave the
    // stored columns at odds with how another reader takes the kept text. insert reports a repeat
    // through `second`.
    std::set<std::string> seen;
    for (const auto& member : parsed.GetObject()) {
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        if (!kMembers.count(name) || !seen.insert(name).second) {
            error = "unexpected or repeated member \"" + printableAscii(name, 40) + "\"";
            return std::nullopt;
        }
    }
    Document document;
    // The flag lets only "country" be empty; the first failing member sets the error.
    if (!textMember(parsed, "device", false, document.device, error) ||
        !textMember(parsed, "platform", false, document.platform, error) ||
        !textMember(parsed, "country", true, document.country, error) ||
        !textMember(parsed, "app", false, document.app, error))
        return std::nullopt;
    const auto ts = parsed.FindMember("ts");
    // IsInt64 goes by how the number was written: 5 passes, while 5.0 is a double to RapidJSON and
    // fails, as does a number too large for 64 bits.
    if (ts == parsed.MemberEnd() || !ts->value.IsInt64() || ts->value.GetInt64() < 0) {
        error = "\"ts\" must be whole seconds since 1970";
        return std::nullopt;
    }
    document.timestamp = ts->value.GetInt64();
    const auto data = parsed.FindMember("data");
    if (data == parsed.MemberEnd() || !data->value.IsObject()) {
        error = "\"data\" must be an object";
        return std::nullopt;
    }
    for (const auto& value : data->value.GetObject()) {
        if (!isValue(value.value)) {
            error = "values in \"data\" must be texts, numbers or null";
            return std::nullopt;
        }
    }
    // The text is kept as received rather than written anew from the parsed form, so member order,
    // spacing and the spelling of numbers stay as sent.
    document.text = text;
    return document;
}

void AnalyticsService::keep(const Document& document, int64_t arrivedUs) {
    store_.write([&](StoreSession& session) {
        // The values must follow the column order. Binding them to placeholders keeps the sender's
        // texts out of the SQL itself.
        session.query(
            "INSERT INTO analytics_documents (arrived_us, arrival_day, app, device, platform, country, "
            "sent_ts, document)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {arrivedUs, utcDay(arrivedUs), document.app, document.device, document.platform, document.country,
             document.timestamp, document.text});
    });
}

std::vector<AnalyticsService::DaySummary> AnalyticsService::summary() {
    std::vector<DaySummary> days;
    store_.read([&](StoreSession& session) {
        // Starting from an empty list keeps rows from doubling should the store run this function
        // more than once.
        days.clear();
        // Three documents from one device on one day give a count of 3 and a distinct count of 1.
        // The columns are read by position, so their order must match the row indices below.
        for (const StoreRow& row : session.query(
                 "SELECT app, arrival_day, COUNT(*), COUNT(DISTINCT device) FROM analytics_documents"
                 " GROUP BY app, arrival_day ORDER BY app, arrival_day")) {
            days.push_back(
                {storeText(row[0]), storeText(row[1]), storeInteger(row[2]), storeInteger(row[3])});
        }
    });
    return days;
}

}  // namespace services
