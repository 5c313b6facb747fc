// DisplayName: the names a new player may register under: 1 to kMaxDisplayNameCharacters
// characters, letters and digits of any script, spaces and hyphens, at least one letter or digit.
// A combining mark (the Thai vowels and tone marks written above or below a consonant, an accent)
// counts as part of the letter or digit it follows; it cannot start a name or follow a space.
#pragma once

#include <cstddef>
#include <string>

namespace services {

constexpr size_t kMaxDisplayNameCharacters = 99;
// The longest UTF-8 form of such a name, for the field's byte limit.
constexpr size_t kMaxDisplayNameBytes = 4 * kMaxDisplayNameCharacters;

// `utf8` must already be valid UTF-8 (FormFields checks it).
bool isDisplayName(const std::string& utf8);

}  // namespace services
