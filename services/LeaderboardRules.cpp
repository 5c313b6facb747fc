/*
 * Keeps standing decisions in two tables, written with inserts that leave an existing row alone,
 * so the first order recorded for a board holds and a device is marked blocked once. Work runs
 * through the caller's session, so a check can share a transaction with the write it guards. The
 * class holds no state of its own.
 */
#include "services/LeaderboardRules.h"

#include "services/Clock.h"
#include "services/RequestError.h"

namespace services {

std::vector<std::string> LeaderboardRules::schema() {
    return {
        "CREATE TABLE IF NOT EXISTS leaderboard_board_orders ("
        " board_id BIGINT PRIMARY KEY, high_to_low INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS leaderboard_blocked_devices ("
        " device_name TEXT PRIMARY KEY, blocked_us BIGINT NOT NULL)",
    };
}

std::optional<bool> LeaderboardRules::order(StoreSession& session, int64_t board) {
    const auto rows =
        session.query("SELECT high_to_low FROM leaderboard_board_orders WHERE board_id = ?", {board});
    if (rows.empty()) return std::nullopt;
    return storeInteger(rows[0][0]) != 0;
}

void LeaderboardRules::holdOrder(StoreSession& session, int64_t board, bool highToLow) {
    // With 1 stored, a call with highToLow false throws a 409 asking for 1.
    std::optional<bool> fixed = order(session, board);
    if (!fixed) {
        // Two first submissions at once: one insert wins, and the other reads what it fixed.
        session.query(
            "INSERT INTO leaderboard_board_orders (board_id, high_to_low) VALUES (?, ?)"
            " ON CONFLICT (board_id) DO NOTHING",
            {board, int64_t{highToLow}});
        // Read back rather than assumed, since the row may hold another submission's order.
        fixed = order(session, board);
    }
    if (fixed && *fixed != highToLow) {
        throw RequestError(409, std::string("this leaderboard keeps the ") + (*fixed ? "higher" : "lower") +
                                    " score; highToLow must be " + (*fixed ? "1" : "0"));
    }
}

bool LeaderboardRules::isBlocked(StoreSession& session, const std::string& deviceName) {
    return !session.query("SELECT 1 FROM leaderboard_blocked_devices WHERE device_name = ?", {deviceName})
                .empty();
}

// RETURNING yields a row just when one was inserted; a repeated call keeps the first blocked_us.
bool LeaderboardRules::block(StoreSession& session, const std::string& deviceName) {
    return !session
                .query(
                    "INSERT INTO leaderboard_blocked_devices (device_name, blocked_us) VALUES (?, ?)"
                    " ON CONFLICT (device_name) DO NOTHING RETURNING device_name",
                    {deviceName, nowMicroseconds()})
                .empty();
}

// The alias becomes SQL text, so it must be an identifier chosen in code, and not "blocked", which
// names the inner table.
std::string LeaderboardRules::notBlocked(const std::string& alias) {
    return "NOT EXISTS (SELECT 1 FROM leaderboard_blocked_devices blocked WHERE blocked.device_name = " +
           alias + ".player)";
}

}  // namespace services
