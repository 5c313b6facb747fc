// LeaderboardAdmin: the operator's hand on the leaderboard (`pegloom-services admin`): a board's
// top entries with their device names and times, removing one entry, blocking a device (see
// LeaderboardRules). Runs on the service's store like its other operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/LeaderboardService.h"

namespace services {

class LeaderboardAdmin {
public:
    static constexpr int kMaxListed = 1000;

    struct Listed {
        std::string displayName;
        int score = 0;
        std::string deviceName;
        int64_t achievedUs = 0;  // when the score was submitted, microseconds since 1970 (UTC)
    };
    struct Blocked {
        bool known = false;    // the device name was ever registered
        bool already = false;  // it was blocked before
        int64_t hidden = 0;    // its entries taken out of the lists now
    };

    explicit LeaderboardAdmin(LeaderboardService& service) : service_(service) {}

    // The board's best entries in its order, as players see them, at most min(count, kMaxListed).
    std::vector<Listed> top(const LeaderboardService::Board& board, int count);
    // Removes the device's entry on the board; false when it has none there.
    bool remove(const LeaderboardService::Board& board, const std::string& deviceName);
    // Blocks the device on every board of every game.
    Blocked block(const std::string& deviceName);

private:
    LeaderboardService& service_;
};

}  // namespace services
