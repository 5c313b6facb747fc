/*
 * Builds a progress object from its two numbers and hands it out autoreleased.
 */
#include "leaderboard/EventProgress.h"

namespace Corvane {

EventProgress* EventProgress::create(int total, int sum) {
    auto* progress = new EventProgress();
    progress->total = total;
    progress->sum = sum;
    progress->autorelease();
    return progress;
}

}  // namespace Corvane
