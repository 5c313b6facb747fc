#include "progress/SavedBoard.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/StringFormat.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Log.h"
#include "puzzle/Map.h"

namespace {

constexpr const char* kVersion = "1";
constexpr char kMarkLetters[] = {'.', 'o', 'x'};
// A board is at most 12 x 12; a longer text is not one of ours.
constexpr size_t kLongestText = 256;
// Times beyond a year of play are not a saved board's.
constexpr long long kMostMilliseconds = 366LL * 24 * 3600 * 1000;

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

bool markOfLetter(char letter, HoleMark& out) {
    for (size_t i = 0; i < sizeof kMarkLetters; ++i) {
        if (kMarkLetters[i] == letter) {
            out = static_cast<HoleMark>(i);
            return true;
        }
    }
    return false;
}

// The whole field as a number in `base`; nothing before or after it.
template <typename Number>
bool wholeNumber(const std::string& field, Number& out, int base = 10) {
    const char* end = field.data() + field.size();
    auto [stop, error] = std::from_chars(field.data(), end, out, base);
    return !field.empty() && error == std::errc() && stop == end;
}

std::vector<std::string> fieldsOf(const std::string& text) {
    std::vector<std::string> fields;
    std::istringstream in(text);
    for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
    return fields;
}

}  // namespace

std::string SavedBoard::keyFor(int pack, int chapter, int piece) {
    return engine::formatString("SavedBoard_atLevel_%i_chap_%i_sub_%i", pack, chapter, piece);
}

uint32_t SavedBoard::pictureOf(const Map& map) {
    uint32_t hash = 2166136261u;
    for (int row = 0; row < map.getHeight(); ++row) {
        for (int col = 0; col < map.getWidth(); ++col) {
            hash ^= map.isOccupyAt(col, row) ? 1u : 0u;
            hash *= 16777619u;
        }
    }
    return hash;
}

std::string SavedBoard::encode(uint32_t picture) const {
    std::string letters;
    letters.reserve(marks.size());
    for (HoleMark mark : marks) letters += kMarkLetters[static_cast<size_t>(mark)];
    const long long milliseconds = std::llround(static_cast<double>(elapsedTime) * 1000);
    return engine::formatString("%s;%d;%d;%08x;%lld;", kVersion, width, height, picture, milliseconds) +
           letters;
}

bool SavedBoard::decode(const std::string& text, const Map& map) {
    if (text.empty() || text.size() > kLongestText || text.back() == ';') return false;
    const std::vector<std::string> fields = fieldsOf(text);
    if (fields.size() != 6 || fields[0] != kVersion) return false;
    int w = 0, h = 0;
    uint32_t picture = 0;
    long long milliseconds = 0;
    if (!wholeNumber(fields[1], w) || !wholeNumber(fields[2], h) || fields[3].size() != 8 ||
        !wholeNumber(fields[3], picture, 16) || !wholeNumber(fields[4], milliseconds))
        return false;
    if (w != map.getWidth() || h != map.getHeight() || picture != pictureOf(map)) return false;
    if (milliseconds < 0 || milliseconds > kMostMilliseconds) return false;
    const std::string& letters = fields[5];
    if (letters.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
    std::vector<HoleMark> read(letters.size());
    for (size_t i = 0; i < letters.size(); ++i)
        if (!markOfLetter(letters[i], read[i])) return false;
    width = w;
    height = h;
    elapsedTime = static_cast<float>(static_cast<double>(milliseconds) / 1000);
    marks = std::move(read);
    return true;
}

void SavedBoard::store(int pack, int chapter, int piece, const Map& map) const {
    ::store().setString(keyFor(pack, chapter, piece), encode(pictureOf(map)));
}

bool SavedBoard::load(int pack, int chapter, int piece, const Map& map, SavedBoard& out) {
    const std::string key = keyFor(pack, chapter, piece);
    const std::string text = ::store().getString(key);
    if (text.empty()) return false;
    if (out.decode(text, map)) return true;
    engine::log("saved board %s does not fit its puzzle: dropped", key.c_str());
    forget(pack, chapter, piece);
    return false;
}

void SavedBoard::forget(int pack, int chapter, int piece) {
    const std::string key = keyFor(pack, chapter, piece);
    if (!::store().getString(key).empty()) ::store().setString(key, "");
}

bool SavedBoard::exists(int pack, int chapter, int piece) {
    return !::store().getString(keyFor(pack, chapter, piece)).empty();
}
