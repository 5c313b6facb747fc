/*
 * Builds JSON answers in memory through callbacks that write into a RapidJSON writer. The data and
 * error replies both go through replyJson, which sets status, body and content type together.
 */
#include "services/JsonReply.h"

namespace services {

std::string jsonText(const std::function<void(JsonWriter&)>& write) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    write(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void replyJson(HttpResponse& response, int status, const std::function<void(JsonWriter&)>& write) {
    response.status = status;
    response.setContent(jsonText(write), "application/json");
}

void replyData(HttpResponse& response, const std::function<void(JsonWriter&)>& writeData) {
    // writeData must write exactly one JSON value, since it fills the place after the key.
    replyJson(response, 200, [&](JsonWriter& json) {
        json.StartObject();
        json.Key("data");
        writeData(json);
        json.EndObject();
    });
}

void writeText(JsonWriter& json, const char* key, const std::string& value) {
    json.Key(key);
    // The explicit length keeps text after a NUL byte.
    json.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void replyError(HttpResponse& response, int status, const std::string& message) {
    replyJson(response, status, [&](JsonWriter& json) {
        json.StartObject();
        json.Key("error");
        json.String(message.c_str(), static_cast<rapidjson::SizeType>(message.size()));
        json.EndObject();
    });
}

std::string printableAscii(const std::string& text, size_t maxBytes) {
    std::string out;
    for (char c : text.substr(0, maxBytes)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out;
}

}  // namespace services
