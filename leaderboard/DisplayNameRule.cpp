/*
 * Judges a typed name by walking its UTF-8 one code point at a time and sorting each by its
 * Unicode category. The walk goes on past a fault: it gathers a count and two flags, and the
 * verdict is chosen from them at the end.
 */
#include "leaderboard/DisplayNameRule.h"

#include <utf8proc.h>

#include <cstdint>

namespace Corvane {

namespace {

bool isLetterOrDigit(utf8proc_category_t category) {
    switch (category) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_ND:
            return true;
        default:
            return false;
    }
}

bool isMark(utf8proc_category_t category) {
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
           category == UTF8PROC_CATEGORY_ME;
}

}  // namespace

DisplayNameRule::Verdict DisplayNameRule::check(const std::string& utf8) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
    const auto length = static_cast<utf8proc_ssize_t>(utf8.size());
    size_t characters = 0;
    bool hasLetterOrDigit = false;
    bool badCharacter = false;
    bool afterLetter = false;  // the last character was a letter, a digit or a mark on one
    for (utf8proc_ssize_t at = 0; at < length;) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t step = utf8proc_iterate(bytes + at, length - at, &c);
        ++characters;
        if (step <= 0) {  // broken UTF-8
            badCharacter = true;
            // The decoder returns a negative code here instead of a length, so the walk steps one
            // byte itself; without this the loop would never end.
            ++at;
            continue;
        }
        at += step;
        const utf8proc_category_t category = utf8proc_category(c);
        if (isLetterOrDigit(category)) {
            hasLetterOrDigit = afterLetter = true;
        } else if (isMark(category)) {
            // A mark leaves afterLetter as it was, so several marks can stack on one letter.
            if (!afterLetter) badCharacter = true;
        } else if (c == ' ' || c == '-') {
            afterLetter = false;
        } else {
            badCharacter = true;
        }
    }
    // The order ranks the faults: 120 characters with a '!' among them give BadCharacter, not
    // TooLong, and "- -" gives Empty.
    if (badCharacter) return Verdict::BadCharacter;
    if (characters > kMaxCharacters) return Verdict::TooLong;
    if (!hasLetterOrDigit) return Verdict::Empty;
    return Verdict::Valid;
}

}  // namespace Corvane
