#include "services/FormFields.h"

#include <rapidjson/encodings.h>
#include <rapidjson/stream.h>
#include <rapidjson/stringbuffer.h>

#include <charconv>

#include "services/RequestError.h"

namespace services {

namespace {

std::string quoted(const char* name) {
    return std::string("\"") + name + "\"";
}

}  // namespace

bool FormFields::has(const char* name) const {
    return request_.params.count(name) > 0;
}

std::string FormFields::text(const char* name, size_t maxBytes, bool required) const {
    const size_t count = request_.params.count(name);
    if (count == 0) {
        if (required) throw RequestError(400, "missing field " + quoted(name));
        return "";
    }
    if (count > 1) throw RequestError(400, "field " + quoted(name) + " given twice");
    std::string value = request_.params.find(name)->second;
    if (value.size() > maxBytes)
        throw RequestError(400,
                           "field " + quoted(name) + " longer than " + std::to_string(maxBytes) + " bytes");
    if (!isPrintableUtf8(value))
        throw RequestError(400, "field " + quoted(name) + " holds invalid characters");
    return value;
}

int64_t FormFields::integer(const char* name, int64_t min, int64_t max) const {
    const std::string value = text(name, 20);
    int64_t number = 0;
    const char* begin = value.data();
    const char* end = begin + value.size();
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (value.empty() || error != std::errc() || stop != end)
        throw RequestError(400, "field " + quoted(name) + " is not a whole number");
    if (number < min || number > max)
        throw RequestError(
            400, "field " + quoted(name) + " outside " + std::to_string(min) + ".." + std::to_string(max));
    return number;
}

bool isPrintableUtf8(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    // RapidJSON's strict decoder: no overlong forms, surrogates or code points past U+10FFFF. It
    // reads every continuation byte a lead byte announces, so a lead at the end would read past
    // the text: three zero bytes after it stop it inside the copy.
    const std::string padded = text + std::string(3, '\0');
    rapidjson::StringStream in(padded.c_str());
    rapidjson::GenericStringBuffer<rapidjson::UTF8<>> decoded;
    while (in.Tell() < text.size()) {
        if (!rapidjson::UTF8<>::Validate(in, decoded)) return false;
    }
    return true;
}

}  // namespace services
