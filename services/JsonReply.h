// JsonReply: how every service answers: a JSON body built with RapidJSON's writer, or a short
// {"error":"..."} for a refusal.
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <string>

namespace httplib {
struct Response;
}

namespace services {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The text `write` produces.
std::string jsonText(const std::function<void(JsonWriter&)>& write);
// Sets the status, the body `write` produces and the JSON content type.
void replyJson(httplib::Response& response, int status, const std::function<void(JsonWriter&)>& write);
// A member `key` with the text `value`, which may hold NUL bytes.
void writeText(JsonWriter& json, const char* key, const std::string& value);
// {"error":"<message>"} with `status`.
void replyError(httplib::Response& response, int status, const std::string& message);
// Outside text as it may stand in an error message or a log line: at most `maxBytes` of it, every
// byte that is not printable ASCII written as "?" (so no answer carries broken UTF-8).
std::string printableAscii(const std::string& text, size_t maxBytes);

}  // namespace services
