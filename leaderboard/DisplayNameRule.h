// DisplayNameRule: the names a player may register under on the leaderboard: letters and digits
// of any script (with their combining marks, so Thai vowel and tone marks are allowed; a mark
// belongs to the letter or digit before it, so it cannot start a name or follow a space), spaces
// and hyphens, at least one letter or digit, at most kMaxCharacters characters. The service
// holds names to this same rule; the client checks first so the player hears why at once.
#pragma once

#include <cstddef>
#include <string>

namespace Corvane {

class DisplayNameRule {
public:
    static constexpr size_t kMaxCharacters = 99;

    enum class Verdict { Valid, Empty, TooLong, BadCharacter };

    // `utf8` as typed; broken UTF-8 is a bad character.
    static Verdict check(const std::string& utf8);
};

}  // namespace Corvane
