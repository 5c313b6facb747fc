// JsonReply: how every service answers: a JSON body built with RapidJSON's writer, the leaderboard's
// {"data": ...} envelope, or a short {"error":"..."} for a refusal.
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <string>

#include "services/HttpMessage.h"

namespace services {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The text `write` produces.
std::string jsonText(const std::function<void(JsonWriter&)>& write);
// Sets the status, the body `write` produces and the JSON content type.
void replyJson(HttpResponse& response, int status, const std::function<void(JsonWriter&)>& write);
// 200 with {"data": <what writeData writes>}.
void replyData(HttpResponse& response, const std::function<void(JsonWriter&)>& writeData);
// A member `key` with the text `value`, which may hold NUL bytes.
void writeText(JsonWriter& json, const char* key, const std::string& value);
// {"error":"<message>"} with `status`.
void replyError(HttpResponse& response, int status, const std::string& message);
// Outside text as it may stand in an error message or a log line: at most `maxBytes` of it, every
// byte that is not printable ASCII written as "?" (so no answer carries broken UTF-8).
std::string printableAscii(const std::string& text, size_t maxBytes);

}  // namespace services
