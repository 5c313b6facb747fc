// StringFormat: printf-style formatting into a std::string sized to fit, so nothing is cut
// short and nothing runs past a buffer; and the bounded copy into a caller's buffer.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

// At most `limit` bytes of `text`, never cutting a UTF-8 character in two.
std::string boundedUtf8(const std::string& text, size_t limit);
// Copies as much of `text` as fits in `size` bytes with its terminator, cut as boundedUtf8 cuts.
// Does nothing for a null `out` or a size of 0.
void copyBounded(const std::string& text, char* out, size_t size);
// Outside text made safe to quote in a message: at most `limit` bytes of it (then "..."), with
// every byte that is not printable ASCII, and the backslash, written as "\xNN".
std::string printableExcerpt(std::string_view text, size_t limit = 60);

}  // namespace engine
