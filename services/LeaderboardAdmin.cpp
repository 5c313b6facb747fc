/*
 * Lists, removes and blocks leaderboard entries directly in the service's store, each operation
 * inside one read or write callback. Score counters are kept beside the entries, so removing or
 * blocking must also lower them, exactly once per entry. Results are reset at the start of each
 * callback, so running it again would not add to an earlier run.
 */
#include "services/LeaderboardAdmin.h"

#include <algorithm>
#include <map>

#include "services/LeaderboardRules.h"

namespace services {

std::vector<LeaderboardAdmin::Listed> LeaderboardAdmin::top(const LeaderboardService::Board& board,
                                                            int count) {
    std::vector<Listed> listed;
    // A count of 5000 becomes 1000 and a negative one 0, which returns an empty list.
    const int64_t limit = std::clamp(count, 0, kMaxListed);
    service_.store_.read([&](StoreSession& session) {
        listed.clear();
        const std::optional<int64_t> id = service_.findCommittedBoard(session, board);
        if (!id || limit == 0) return;
        // A board without a stored order is listed lowest score first.
        const bool highToLow = LeaderboardRules::order(session, *id).value_or(false);
        // Equal scores rank by the earlier time, then by device name, so the order is fixed.
        // Blocked devices are filtered out before the limit applies.
        const std::string sql =
            "SELECT p.display_name, e.score, e.player, e.achieved_us FROM leaderboard_entries e"
            " JOIN leaderboard_players p ON p.device_name = e.player WHERE e.board_id = ? AND " +
            LeaderboardRules::notBlocked("e") + " ORDER BY e.score " + (highToLow ? "DESC" : "ASC") +
            ", e.achieved_us ASC, e.player ASC LIMIT ?";
        for (const StoreRow& row : session.query(sql, {*id, limit})) {
            listed.push_back(Listed{storeText(row.at(0)), static_cast<int>(storeInteger(row.at(1))),
                                    storeText(row.at(2)), storeInteger(row.at(3))});
        }
    });
    return listed;
}

bool LeaderboardAdmin::remove(const LeaderboardService::Board& board, const std::string& deviceName) {
    bool removed = false;
    service_.store_.write([&](StoreSession& session) {
        removed = false;
        const std::optional<int64_t> id = service_.findBoard(session, board);
        if (!id) return;
        // RETURNING hands back the deleted score, which the counter update needs: removing a score
        // of 1200 counts {1200, -1}.
        const auto rows =
            session.query("DELETE FROM leaderboard_entries WHERE board_id = ? AND player = ? RETURNING score",
                          {*id, deviceName});
        if (rows.empty()) return;
        removed = true;
        // A blocked device's entries were taken out of the counters when it was blocked.
        if (!LeaderboardRules::isBlocked(session, deviceName))
            LeaderboardService::count(session, *id, {{static_cast<int>(storeInteger(rows[0][0])), -1}});
    });
    return removed;
}

LeaderboardAdmin::Blocked LeaderboardAdmin::block(const std::string& deviceName) {
    Blocked result;
    service_.store_.write([&](StoreSession& session) {
        result = Blocked();
        result.known =
            !session.query("SELECT 1 FROM leaderboard_players WHERE device_name = ?", {deviceName}).empty();
        if (!result.known) return;
        // A device already blocked stops here; going on would subtract its scores a second time.
        result.already = !LeaderboardRules::block(session, deviceName);
        if (result.already) return;
        // Grouped so each board gets one count call: two entries on different boards give two
        // calls and hidden = 2. The entries themselves are only read here, not deleted.
        std::map<int64_t, std::vector<std::pair<int, int64_t>>> changes;  // board -> (score, -1)
        for (const StoreRow& row : session.query(
                 "SELECT board_id, score FROM leaderboard_entries WHERE player = ?", {deviceName})) {
            changes[storeInteger(row.at(0))].emplace_back(static_cast<int>(storeInteger(row.at(1))), -1);
            ++result.hidden;
        }
        for (auto& [board, scores] : changes) LeaderboardService::count(session, board, std::move(scores));
    });
    return result;
}

}  // namespace services
