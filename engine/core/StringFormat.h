// StringFormat: printf-style formatting into a std::string sized to fit, so nothing is cut
// short and nothing runs past a buffer.
#pragma once

#include <cstdarg>
#include <string>

namespace engine {

std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

}  // namespace engine
