#include "publisher/Analytics.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <ctime>

#include "app/Settings.h"
#include "engine/core/EngineContext.h"
#include "engine/core/StringFormat.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Log.h"
#include "engine/net/HttpResponse.h"
#include "publisher/CorvaneBridge.h"
#include "publisher/CorvaneUtils.h"
#include "publisher/ServiceRequest.h"

namespace Corvane {
namespace {

// What the analytics service takes as a country: UTF-8 text without control characters. Once
// stored, a code it refuses would have every later document refused with it.
bool sendableCountry(const std::string& code) {
    for (unsigned char c : code) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    // The strict writer reads every continuation byte a lead byte announces: three zero bytes
    // after the code keep a lead at its end from reading past it.
    const std::string padded = code + std::string(3, '\0');
    rapidjson::StringBuffer ignored;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteValidateEncodingFlag>
        strict(ignored);
    return strict.String(padded.c_str(), static_cast<rapidjson::SizeType>(code.size()));
}

}  // namespace

Analytics* Analytics::sharedInstance() {
    return &engine::EngineContext::current().get<Analytics>(
        [] {
            auto* analytics = new Analytics();
            analytics->init();
            return analytics;
        },
        engine::EngineContext::AtExit::Kept);
}

std::string Analytics::filePath() const {
    return engine::FileUtils::shared().writablePath() + kFileName;
}

bool Analytics::init() {
    const std::string path = filePath();
    if (engine::FileUtils::shared().exists(path)) {
        loadFile(path);
        submit();
    }
    const std::string country = engine::KeyValueStore::shared().getString(kCountryKey);
    if (!country.empty()) {
        engine::log("countryCode 1 %s", country.c_str());
    } else {
        ServiceRequest::get(Settings::geoUrl(), {this, &Analytics::onHttpRequestIpGeoCompleted});
    }
    return true;
}

void Analytics::loadFile(const std::string& path) {
    // Only texts and numbers can be sent; anything else a damaged or hand-edited file holds is
    // skipped. The file keeps no order, so earlier values come back in key order.
    for (const auto& [key, value] : engine::FileUtils::shared().dictionaryFromFile(path)) {
        switch (value.kind()) {
            case engine::Value::Kind::String:
            case engine::Value::Kind::Integer:
            case engine::Value::Kind::Double:
                values_.push_back({key, value});
                break;
            default:
                break;
        }
    }
}

void Analytics::set(const char* key, engine::Value value) {
    const std::string name = key ? key : "";
    values_.erase(
        std::remove_if(values_.begin(), values_.end(),
                       [&name](const AnalyticsDocument::Entry& entry) { return entry.key == name; }),
        values_.end());
    values_.push_back({name, std::move(value)});
}

void Analytics::setString(const char* key, const char* value) {
    set(key, engine::Value(value ? value : ""));
}

void Analytics::setInteger(const char* key, int value) {
    set(key, engine::Value(value));
}

void Analytics::setDouble(const char* key, double value) {
    set(key, engine::Value(value));
}

void Analytics::submit() {
    if (values_.empty()) return;
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    char bundleId[kBundleValueSize];
    getBundleId(bundleId);

    AnalyticsDocument::Sender sender;
    sender.app = Utils::urlEncode(bundleId);
    sender.device = Utils::urlEncode(store.getString(kDeviceKey, "--"));
    sender.country = store.getString(kCountryKey);
    if (sender.app.empty() || sender.device.empty()) {
        // The push id itself stays out of the log; only whether there is one shows.
        engine::log("analytics appid or deviceid null return (%s) (%s)", sender.app.c_str(),
                    sender.device.empty() ? "" : "set");
        return;
    }
    sender.timestamp = static_cast<int64_t>(std::time(nullptr));

    AnalyticsDocument::Built document = AnalyticsDocument::build(sender, values_);
    if (document.leftOut > 0)
        engine::log("analytics data : %zu values left out to stay within %zu characters", document.leftOut,
                    AnalyticsDocument::kMaxLength);
    // The document carries the push id, so only its size is logged.
    const size_t length = document.text.size();
    ServiceRequest::postJson(ServiceRequest::url(Settings::analyticsUrl(), "/analytics"),
                             std::move(document.text), {this, &Analytics::onHttpRequestPostCompleted});
    engine::log("analytics data : %zu characters, %zu values", length, document.entries);
}

void Analytics::pause() {
    engine::ValueMap saved;
    for (const AnalyticsDocument::Entry& entry : values_) saved[entry.key] = entry.value;
    engine::FileUtils::shared().writeDictionary(saved, filePath());
}

void Analytics::resume() {
    engine::log("analytics resume and submit");
    submit();
}

void Analytics::onHttpRequestPostCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response->succeeded()) engine::log("analytics submit error");
}

void Analytics::onHttpRequestIpGeoCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response->succeeded()) {
        engine::log("IP GEO error");
        return;
    }
    rapidjson::Document answer;
    answer.Parse(response->body().c_str(), response->body().size());
    if (answer.HasParseError() || !answer.IsObject() || !answer.HasMember("countryCode") ||
        !answer["countryCode"].IsString()) {
        engine::log("IP GEO json error");
        return;
    }
    const std::string code(answer["countryCode"].GetString(), answer["countryCode"].GetStringLength());
    if (!sendableCountry(code)) {
        engine::log("IP GEO json error");
        return;
    }
    // Cut between characters, so what is kept stays UTF-8.
    const std::string country = engine::boundedUtf8(code, kMaxCountryLength);
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.setString(kCountryKey, country);
    store.flush();
    engine::log("countryCode 2 %s", country.c_str());
}

}  // namespace Corvane
