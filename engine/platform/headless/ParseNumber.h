// ParseNumber: reads a whole word as a number, for command lines and scripts. Locale-free;
// refuses empty words, trailing characters, values out of the type's range and, for floating
// point, "nan" and "inf".
#pragma once

#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename Number>
bool parseNumber(std::string_view word, Number& out) {
    const char* end = word.data() + word.size();
    if constexpr (std::is_floating_point_v<Number>) {
        auto [stop, error] = std::from_chars(word.data(), end, out, std::chars_format::general);
        return error == std::errc() && stop == end && std::isfinite(out);
    } else {
        auto [stop, error] = std::from_chars(word.data(), end, out);
        return error == std::errc() && stop == end;
    }
}

}  // namespace engine
