// Rank: one leaderboard entry as the service reports it: its place, its score and the player's
// shown name (empty for a rank query).
#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace Corvane {

class Rank : public engine::Ref {
public:
    // Released at the end of the frame unless retained.
    static Rank* create(int rank, int score, const std::string& name);

    int rank = 0;
    int score = 0;
    std::string name;
};

}  // namespace Corvane
