// DoubleText: a double to and from text in the "C" form, whatever the locale: the shortest text
// that reads back as the same value, and a whole-text parse. Through <charconv> where the
// standard library has its floating-point part; otherwise (the web build's library) by strtod and
// the shortest %.*g that reads back.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// False unless all of `text` is one number.
bool parseDouble(std::string_view text, double& out);
std::string shortestDoubleText(double value);

}  // namespace engine
