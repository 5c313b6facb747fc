// UnsentScores: solve times the leaderboard service never answered for, kept in the key-value
// store ("leaderboard_unsent") so the client can send them again at the next chance. One entry
// per board, the better time winning; at most kMaxEntries, the oldest going first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Corvane {

class UnsentScores {
public:
    static constexpr const char* kKey = "leaderboard_unsent";
    static constexpr size_t kMaxEntries = 64;

    struct Entry {
        std::string board;
        int score = 0;
        bool highToLow = false;
        bool operator==(const Entry& other) const {
            return board == other.board && score == other.score && highToLow == other.highToLow;
        }
    };

    // Oldest first; lines that do not read as an entry are skipped.
    static std::vector<Entry> read();
    // Keeps `entry`, or the board's kept one when that is the better time. Flushes the store.
    static void keep(const Entry& entry);
    // Forgets `entry` when it is still the one kept for its board. Flushes the store.
    static void drop(const Entry& entry);
};

}  // namespace Corvane
