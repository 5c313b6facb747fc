// StringFormat: printf-style formatting into a std::string sized to fit, so nothing is cut
// short and nothing runs past a buffer.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace engine {

std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

// Outside text made safe to quote in a message: at most `limit` bytes of it (then "..."), with
// every byte that is not printable ASCII, and the backslash, written as "\xNN".
std::string printableExcerpt(std::string_view text, size_t limit = 60);

}  // namespace engine
