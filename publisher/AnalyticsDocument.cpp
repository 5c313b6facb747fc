/*
 * Joins a head holding the sender, the entries that fit and a closing tail, using the JSON writer
 * only to quote texts. The length check counts the tail from the start, so the closing braces have
 * room whenever an entry is accepted. Values of other kinds than text, integer and real are
 * written as null.
 */
#include "publisher/AnalyticsDocument.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <sstream>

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

AnalyticsDocument::Built AnalyticsDocument::build(const Sender& sender, const std::vector<Entry>& entries) {
    const std::string head = "{ \"device\" : " + quoted(sender.device) + ", \"platform\" : \"android\", " +
                             "\"country\" : " + quoted(sender.country) + ", \"app\" : " + quoted(sender.app) +
                             ", \"ts\" : " + std::to_string(sender.timestamp) + ", \"data\" : { ";
    const std::string tail = " } }";

    Built built;
    std::string data;
    for (const Entry& value : entries) {
        // The comma depends on entries written, not visited, so a skipped value leaves no stray
        // separator.
        std::string piece = (built.entries > 0 ? ", " : "") + entry(value);
        // Skipping does not end the loop: at 1000 characters a 30-character piece is left out, yet
        // a later one of 20 still fits.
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
