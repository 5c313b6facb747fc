// EventProgress: a shared event's progress on one board: how many entries it has and the sum of
// their scores.
#pragma once

#include "engine/core/Ref.h"

namespace Corvane {

class EventProgress : public engine::Ref {
public:
    // Released at the end of the frame unless retained.
    static EventProgress* create(int total, int sum);

    int total = 0;
    int sum = 0;
};

}  // namespace Corvane
