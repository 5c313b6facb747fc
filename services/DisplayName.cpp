#include "services/DisplayName.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace services {

bool isDisplayName(const std::string& utf8) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    size_t characters = 0;
    bool named = false;        // a letter or digit seen
    bool afterLetter = false;  // the last character was a letter, a digit or a mark on one
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0 || ++characters > kMaxDisplayNameCharacters) return false;
        const int32_t category = u_charType(c);
        const bool mark = category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK ||
                          category == U_ENCLOSING_MARK;
        if (u_isalnum(c)) {
            named = afterLetter = true;
        } else if (mark) {
            if (!afterLetter) return false;
        } else if (c == ' ' || c == '-') {
            afterLetter = false;
        } else {
            return false;
        }
    }
    return named;
}

}  // namespace services
