// LineRuns: the lengths of the runs of set cells in one row or column, as its clue lists them.
// A line is finished when the runs of its balls are exactly the runs of the picture's line,
// whether or not the balls stand in the right holes.
#pragma once

#include <vector>

class LineRuns {
public:
    static std::vector<int> of(const std::vector<bool>& cells);
    static bool finished(const std::vector<bool>& balls, const std::vector<bool>& picture) {
        return of(balls) == of(picture);
    }
};
