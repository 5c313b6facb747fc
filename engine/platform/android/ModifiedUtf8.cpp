/*
 * Recodes text between standard and modified UTF-8, one code point at a time: decode reads it and
 * encode writes it. The forms differ in U+0000, written C0 80, and in code points above U+FFFF,
 * written as two three-byte surrogates. Malformed input never fails; it turns into U+FFFD.
 */
#include "engine/platform/android/ModifiedUtf8.h"

#include <cstdint>

namespace engine {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool isHighSurrogate(uint32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(uint32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
bool isSurrogate(uint32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Decodes the sequence at text[at] and moves `at` past it; a malformed sequence decodes as
// U+FFFD and moves past its first byte only. Standard UTF-8 refuses surrogates and overlong forms;
// the modified form allows surrogates and C0 80 for U+0000 but has no four-byte sequences.
uint32_t decode(const std::string& text, size_t& at, bool modified) {
    // char may be signed, so bytes from 0x80 up are made unsigned before they are compared.
    const auto byte = [&text](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    size_t length = 0;
    uint32_t code = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4 && !modified) {
        length = 4;
        code = lead & 0x07;
    }
    // Stray continuation bytes, unusable lead bytes and sequences cut off by the end of the text.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length: the smallest code that needs that many bytes. C1 81 decodes to 0x41,
    // below 0x80, so it is overlong.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool modifiedNul = modified && length == 2 && code == 0;
    const bool overlong = code < kSmallest[length] && !modifiedNul;
    if (overlong || code > 0x10FFFF || (isSurrogate(code) && !modified)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return code;
}

// Plain UTF-8 of one code point (surrogate halves included, as the modified form needs them).
void encode(uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string toModifiedUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    // decode moves at least one byte on, so the loop ends.
    for (size_t at = 0; at < utf8.size();) {
        const uint32_t code = decode(utf8, at, false);
        // A plain zero byte would end the C string that NewStringUTF reads.
        if (code == 0) {
            out += "\xC0\x80";
        } else if (code > 0xFFFF) {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits give D83D, the lower ten DE00.
            encode(0xD800 + ((code - 0x10000) >> 10), out);
            encode(0xDC00 + ((code - 0x10000) & 0x3FF), out);
        } else {
            encode(code, out);
        }
    }
    return out;
}

std::string fromModifiedUtf8(const std::string& modified) {
    std::string out;
    out.reserve(modified.size());
    for (size_t at = 0; at < modified.size();) {
        uint32_t code = decode(modified, at, true);
        if (isHighSurrogate(code)) {
            // A trial position: if no low half follows, `at` stays put and that sequence is
            // decoded again in the next round.
            size_t next = at;
            const uint32_t low = next < modified.size() ? decode(modified, next, true) : 0;
            if (isLowSurrogate(low)) {
                // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                at = next;
            }
        }
        // A half without its partner has no place in standard UTF-8.
        encode(isSurrogate(code) ? kReplacement : code, out);
    }
    return out;
}

}  // namespace engine
