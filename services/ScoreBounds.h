// ScoreBounds: the scores each leaderboard accepts, from an optional file. A board it does not
// name accepts every score of the service's range; the file names boards by game and leaderboard
// name, for every event id:
//   { "pegloom": { "p0_c0_s0": { "min": 1, "max": 86400 }, ... }, ... }
// tools/puzzle writes the file for our puzzles' boards (`pegloom-puzzle score-bounds`).
#pragma once

#include <map>
#include <string>
#include <utility>

namespace services {

class ScoreBounds {
public:
    // No bounds.
    ScoreBounds() = default;
    // The bounds in a file's text; throws std::invalid_argument naming what is wrong.
    static ScoreBounds parse(const std::string& text);
    // The bounds in the file at `path`, none for an empty path; throws std::invalid_argument.
    static ScoreBounds fromFile(const std::string& path);

    // Throws RequestError 400 when the board does not accept `score`.
    void check(const std::string& game, const std::string& board, int score) const;
    size_t boards() const { return bounds_.size(); }

private:
    std::map<std::pair<std::string, std::string>, std::pair<int, int>>
        bounds_;  // (game, board) -> [min, max]
};

}  // namespace services
