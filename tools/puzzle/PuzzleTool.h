// The `pegloom-puzzle` command line: `check PATH...` reads each bitmap file, or every catalogued
// grid of each pack directory, with the game's parser and checks it; `score-bounds ASSETS` prints
// the leaderboard service's score bounds for every board of the catalogue (the file
// dist/leaderboard-score-bounds.json that is installed with the service).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class PuzzleTool {
public:
    // Exit codes.
    static constexpr int kAllPassed = 0;
    static constexpr int kSomeFailed = 1;
    static constexpr int kUsage = 2;

    // `args` without the program name.
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
