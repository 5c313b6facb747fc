// AnalyticsDocument: the JSON text the analytics client posts: who sends (device, platform,
// country, app), when (seconds since 1970), and the named values in the order they were set.
// Every text is written as a proper JSON string, and the document never grows past kMaxLength
// characters: values that would not fit are left out whole, and the sender's texts are cut to fit
// should they alone be too long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Value.h"

namespace Corvane {

class AnalyticsDocument {
public:
    static constexpr size_t kMaxLength = 1023;

    // One named value: a text, an integer or a real.
    struct Entry {
        std::string key;
        engine::Value value;
    };

    struct Sender {
        std::string device;
        std::string country;
        std::string app;
        int64_t timestamp = 0;
    };

    struct Built {
        std::string text;
        size_t entries = 0;  // values written
        size_t leftOut = 0;  // values that did not fit
    };

    // { "device" : ..., "platform" : "android", "country" : ..., "app" : ..., "ts" : ...,
    //   "data" : { "key" : value, ... } }
    static Built build(const Sender& sender, const std::vector<Entry>& entries);

    // `text` as a JSON string literal, quotes included.
    static std::string quoted(const std::string& text);
    // "key" : value. Texts are quoted, integers decimal, reals with six significant digits
    // (null when not finite, which JSON cannot spell).
    static std::string entry(const Entry& entry);

private:
    // Everything before the values.
    static std::string head(const Sender& sender);
};

}  // namespace Corvane
