/*
 * Stores the pending scores as text in one key-value entry and rebuilds the list from it on
 * demand. Nothing is cached between calls: keep and drop both read the whole list, change it in
 * memory and write it all back with a flush. The order of the lines is the age of the entries, so
 * new ones go in at the end and trimming takes from the front.
 */
#include "leaderboard/UnsentScores.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/io/KeyValueStore.h"

namespace Corvane {
namespace {

// One entry a line: board, score and highToLow (0 or 1), tab-separated. Board names never hold
// tabs or line breaks (keep refuses them).
bool parse(const std::string& line, UnsentScores::Entry& entry) {
    const size_t first = line.find('\t');
    // With no first tab the npos is passed on, so the single test below covers a line with no tab
    // and a line with one.
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos || first == 0) return false;
    const std::string score = line.substr(first + 1, second - first - 1);
    const std::string order = line.substr(second + 1);
    // The empty check is needed because strtol would turn an empty text into 0 and leave end at
    // the terminator, which looks like a valid number.
    if (score.empty() || (order != "0" && order != "1")) return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(score.c_str(), &end, 10);
    // Overflow shows in errno, and trailing characters such as "95x" show in *end. The entry is
    // written only after this point, so a refused line leaves it as it was.
    if (errno != 0 || *end != '\0' || value < 0 || value > 1000000000L) return false;
    entry.board = line.substr(0, first);
    entry.score = static_cast<int>(value);
    entry.highToLow = order == "1";
    return true;
}

void write(const std::vector<UnsentScores::Entry>& entries) {
    std::string text;
    for (const UnsentScores::Entry& entry : entries)
        text +=
            entry.board + "\t" + std::to_string(entry.score) + "\t" + (entry.highToLow ? "1" : "0") + "\n";
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.setString(UnsentScores::kKey, text);
    store.flush();
}

bool better(const UnsentScores::Entry& a, const UnsentScores::Entry& b) {
    // Strictly better: an equal score does not count. With highToLow false, 95 beats a kept 120;
    // with it true, 120 beats 95.
    return a.highToLow ? a.score > b.score : a.score < b.score;
}

}  // namespace

std::vector<UnsentScores::Entry> UnsentScores::read() {
    std::vector<Entry> entries;
    std::istringstream lines(engine::KeyValueStore::shared().getString(kKey));
    std::string line;
    Entry entry;
    while (std::getline(lines, line))
        if (parse(line, entry)) entries.push_back(entry);
    return entries;
}

void UnsentScores::keep(const Entry& entry) {
    if (entry.board.empty() || entry.board.find_first_of("\t\r\n") != std::string::npos || entry.score < 0)
        return;
    std::vector<Entry> entries = read();
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const Entry& kept) { return kept.board == entry.board; });
    if (same != entries.end()) {
        if (!better(entry, *same)) return;
        // The improved entry is removed and appended again, so it counts as the newest when the
        // list is trimmed.
        entries.erase(same);
    }
    entries.push_back(entry);
    // With 65 entries and a limit of 64, this erases just the first one, the oldest.
    if (entries.size() > kMaxEntries) entries.erase(entries.begin(), entries.end() - kMaxEntries);
    write(entries);
}

void UnsentScores::drop(const Entry& entry) {
    std::vector<Entry> entries = read();
    // The whole entry is compared, not only the board, so a better score kept while the older one
    // was being sent stays in the list.
    auto kept = std::find(entries.begin(), entries.end(), entry);
    if (kept == entries.end()) return;
    entries.erase(kept);
    write(entries);
}

}  // namespace Corvane
