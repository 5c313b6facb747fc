#include "leaderboard/DisplayNameRule.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace Corvane {

DisplayNameRule::Verdict DisplayNameRule::check(const std::string& utf8) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    size_t characters = 0;
    bool hasLetterOrDigit = false;
    bool badCharacter = false;
    bool afterLetter = false;  // the last character was a letter, a digit or a mark on one
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        ++characters;
        if (c < 0) {
            badCharacter = true;
            continue;
        }
        const uint32_t category = U_GET_GC_MASK(c);
        const bool letterOrDigit = (category & (U_GC_L_MASK | U_GC_ND_MASK)) != 0;
        const bool mark = (category & U_GC_M_MASK) != 0;
        hasLetterOrDigit = hasLetterOrDigit || letterOrDigit;
        if (letterOrDigit) {
            afterLetter = true;
        } else if (mark) {
            if (!afterLetter) badCharacter = true;
        } else if (c == ' ' || c == '-') {
            afterLetter = false;
        } else {
            badCharacter = true;
        }
    }
    if (badCharacter) return Verdict::BadCharacter;
    if (characters > kMaxCharacters) return Verdict::TooLong;
    if (!hasLetterOrDigit) return Verdict::Empty;
    return Verdict::Valid;
}

}  // namespace Corvane
