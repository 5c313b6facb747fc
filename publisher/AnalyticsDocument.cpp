#include "publisher/AnalyticsDocument.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <sstream>

#include "engine/core/StringFormat.h"

namespace Corvane {

std::string AnalyticsDocument::quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Passing the length keeps a zero byte inside the text from ending it early.
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string AnalyticsDocument::entry(const Entry& entry) {
    std::string text = quoted(entry.key) + " : ";
    switch (entry.value.kind()) {
        case engine::Value::Kind::String:
            return text + quoted(entry.value.asString());
        case engine::Value::Kind::Integer:
            return text + std::to_string(entry.value.asInt());
        case engine::Value::Kind::Double: {
            const double real = entry.value.asDouble();
            if (!std::isfinite(real)) return text + "null";
            std::ostringstream written;
            // The stream's default precision writes 1234567.0 as 1.23457e+06.
            written << real;
            return text + written.str();
        }
        default:
            return text + "null";
    }
}

std::string AnalyticsDocument::head(const Sender& sender) {
    return "{ \"device\" : " + quoted(sender.device) + ", \"platform\" : \"android\", " +
           "\"country\" : " + quoted(sender.country) + ", \"app\" : " + quoted(sender.app) +
           ", \"ts\" : " + std::to_string(sender.timestamp) + ", \"data\" : { ";
}

AnalyticsDocument::Built AnalyticsDocument::build(const Sender& whole, const std::vector<Entry>& entries) {
    const std::string tail = " } }";
    // Texts from the host and the store could make the sender alone longer than the limit: the
    // longest is cut, at a whole character, until the sender and an empty data part fit.
    Sender sender = whole;
    std::string head = AnalyticsDocument::head(sender);
    while (head.size() + tail.size() > kMaxLength) {
        std::string* longest = &sender.device;
        for (std::string* text : {&sender.country, &sender.app})
            if (text->size() > longest->size()) longest = text;
        const size_t excess = head.size() + tail.size() - kMaxLength;
        *longest = engine::boundedUtf8(*longest, longest->size() > excess ? longest->size() - excess : 0);
        head = AnalyticsDocument::head(sender);
    }

    Built built;
    std::string data;
    for (const Entry& value : entries) {
        std::string piece = (built.entries > 0 ? ", " : "") + entry(value);
        if (head.size() + data.size() + piece.size() + tail.size() > kMaxLength) {
            ++built.leftOut;
            continue;
        }
        data += piece;
        ++built.entries;
    }
    built.text = head + data + tail;
    return built;
}

}  // namespace Corvane
