/*
 * Reads a JSON object of games, each an object of boards, into a map from (game, board) to an
 * inclusive range, and checks scores against it. Parsing is all or nothing: the first bad entry
 * throws with the game and board it was found in, and reading from a file adds the path in front.
 * A check is then a single lookup that either returns or throws.
 */
#include "services/ScoreBounds.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "services/LeaderboardService.h"
#include "services/RequestError.h"

namespace services {

namespace {

int bound(const rapidjson::Value& limits, const char* name, const std::string& where) {
    const auto found = limits.FindMember(name);
    // The order matters: the member must exist and be an int before GetInt() may be called. A
    // value written as 1.0 is refused, because RapidJSON keeps it as a double.
    if (found == limits.MemberEnd() || !found->value.IsInt() || found->value.GetInt() < 0 ||
        found->value.GetInt() > LeaderboardService::kMaxScore) {
        throw std::invalid_argument(where + ": \"" + name + "\" must be a whole number from 0 to " +
                                    std::to_string(LeaderboardService::kMaxScore));
    }
    return found->value.GetInt();
}

}  // namespace

ScoreBounds ScoreBounds::parse(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        throw std::invalid_argument(std::string("not JSON: ") +
                                    rapidjson::GetParseError_En(document.GetParseError()) + " at byte " +
                                    std::to_string(document.GetErrorOffset()));
    }
    if (!document.IsObject()) throw std::invalid_argument("not an object of games");
    ScoreBounds parsed;
    for (const auto& game : document.GetObject()) {
        // Built with the explicit length because a JSON name may contain a NUL, at which a plain C
        // string would end.
        const std::string gameName(game.name.GetString(), game.name.GetStringLength());
        if (!game.value.IsObject())
            throw std::invalid_argument("\"" + gameName + "\" is not an object of boards");
        for (const auto& board : game.value.GetObject()) {
            const std::string boardName(board.name.GetString(), board.name.GetStringLength());
            const std::string where = "\"" + gameName + "\" \"" + boardName + "\"";
            if (!board.value.IsObject())
                throw std::invalid_argument(where + " is not {\"min\": N, \"max\": N}");
            const int min = bound(board.value, "min", where);
            const int max = bound(board.value, "max", where);
            // Equal bounds are allowed and leave exactly one accepted score.
            if (min > max) throw std::invalid_argument(where + ": \"min\" is above \"max\"");
            // If the text names a board twice, the later entry wins.
            parsed.bounds_[{gameName, boardName}] = {min, max};
        }
    }
    return parsed;
}

ScoreBounds ScoreBounds::fromFile(const std::string& path) {
    if (path.empty()) return ScoreBounds();
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file is
    // refused here, before it reaches the parser.
    if (!file || !(text << file.rdbuf())) throw std::invalid_argument("cannot read the score bounds " + path);
    try {
        return parse(text.str());
    } catch (const std::invalid_argument& failure) {
        throw std::invalid_argument("score bounds " + path + ": " + failure.what());
    }
}

void ScoreBounds::check(const std::string& game, const std::string& board, int score) const {
    const auto found = bounds_.find({game, board});
    if (found == bounds_.end()) return;
    const auto [min, max] = found->second;
    // Both ends are accepted: with 1 and 86400, a score of 1 passes and 0 is refused as outside
    // 1..86400.
    if (score < min || score > max) {
        throw RequestError(400, "field \"score\" outside " + std::to_string(min) + ".." +
                                    std::to_string(max) + " on this leaderboard");
    }
}

}  // namespace services
