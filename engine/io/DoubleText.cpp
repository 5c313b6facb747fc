#include "engine/io/DoubleText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {

#if defined(__cpp_lib_to_chars)

bool parseDouble(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

std::string shortestDoubleText(double value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

#else

// strtod also takes what from_chars refuses (blanks, a sign "+", hexadecimal, "infinity"), so
// those are refused first. The web build's C library knows only the "C" locale.
bool parseDouble(std::string_view text, double& out) {
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.find_first_of("xX") != text.npos)
        return false;
    const std::string whole(text);
    char* end = nullptr;
    out = std::strtod(whole.c_str(), &end);
    return end == whole.c_str() + whole.size();
}

std::string shortestDoubleText(double value) {
    char text[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

#endif

}  // namespace engine
