/*
 * Formats printf-style text into strings, and cuts or escapes text to a byte limit. formatString
 * hands its arguments to formatStringV, copyBounded relies on boundedUtf8 for the cut, and
 * printableExcerpt builds its escapes with formatString.
 */
#include "engine/core/StringFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

std::string formatStringV(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and `args` stays fresh for
    // the writing pass.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (needed > 0) {
        // vsnprintf also writes a terminator: "hello" needs 6 bytes here and is cut back to 5
        // below.
        text.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(needed));
    }
    return text;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

std::string boundedUtf8(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    // text[length] is the first byte dropped; while it is a continuation byte the cut backs up.
    // "aé" is 3 bytes, so a limit of 2 gives "a".
    size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return text.substr(0, length);
}

void copyBounded(const std::string& text, char* out, size_t size) {
    if (!out || size == 0) return;
    const std::string kept = boundedUtf8(text, size - 1);
    std::memcpy(out, kept.data(), kept.size());
    out[kept.size()] = '\0';
}

std::string printableExcerpt(std::string_view text, size_t limit) {
    std::string out;
    for (unsigned char c : text.substr(0, limit)) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += formatString("\\x%02X", c);
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

}  // namespace engine
