/*
 * Builds an autoreleased leaderboard entry that keeps its own copy of the name.
 */
#include "leaderboard/Rank.h"

namespace Corvane {

Rank* Rank::create(int rank, int score, const std::string& name) {
    auto* entry = new Rank();
    entry->rank = rank;
    entry->score = score;
    entry->name = name;
    entry->autorelease();
    return entry;
}

}  // namespace Corvane
