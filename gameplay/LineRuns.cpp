/*
 * Counts runs in one pass: 1 1 0 1 gives {2, 1}, no set cell gives {}.
 */
#include "gameplay/LineRuns.h"

std::vector<int> LineRuns::of(const std::vector<bool>& cells) {
    std::vector<int> runs;
    bool inRun = false;
    for (bool set : cells) {
        if (set && inRun) ++runs.back();
        if (set && !inRun) runs.push_back(1);
        inRun = set;
    }
    return runs;
}
