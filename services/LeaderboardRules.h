// LeaderboardRules: what keeps a leaderboard's entries honest beyond a single request: a board's
// order (lower or higher scores better) is fixed by its first entry, so a submission with the
// other order is refused instead of replacing the kept scores under the wrong rule; and a device
// the operator blocked (`pegloom-services admin block`) is kept out of every list: its entries
// are not counted or listed, and its later submissions are answered as usual but not entered.
// Store parts of the leaderboard, run inside its transactions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/Store.h"

namespace services {

class LeaderboardRules {
public:
    // The rules' tables: the order of each board, the blocked devices.
    static std::vector<std::string> schema();

    // Fixes the board's order when it has none yet; throws RequestError 409 when it has the other.
    static void holdOrder(StoreSession& session, int64_t board, bool highToLow);
    // The board's fixed order, none before its first entry.
    static std::optional<bool> order(StoreSession& session, int64_t board);
    static bool isBlocked(StoreSession& session, const std::string& deviceName);
    // Marks the device blocked; false when it already was.
    static bool block(StoreSession& session, const std::string& deviceName);

    // An SQL condition true for an entry row `alias` of a device that is not blocked.
    static std::string notBlocked(const std::string& alias);
};

}  // namespace services
