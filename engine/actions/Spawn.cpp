/*
 * Starts every part together and hands each the same elapsed time, scaled to its own length.
 * finished_ marks the parts that are over, so that playTo() no longer plays them and stop() does
 * not stop them again.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts) {
    return createAutoreleased<Spawn>(parts);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& parts) {
    if (!initWithParts(parts)) return false;
    float longest = 0;
    for (const auto& part : parts_) longest = std::max(longest, part->getDuration());
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    finished_.assign(parts_.size(), false);
    for (const auto& part : parts_) part->startWithTarget(target);
}

void Spawn::stop() {
    // Counts over finished_ rather than parts_: it is empty until the first start, so an action
    // that never started stops no part.
    for (size_t i = 0; i < finished_.size(); ++i)
        if (!finished_[i]) {
            finished_[i] = true;
            parts_[i]->stop();
        }
    ActionGroup::stop();
}

void Spawn::playTo(float time) {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = parts_[i].get();
        const float length = part->getDuration();
        // With parts of 1 s and 4 s, time 0.5 plays them at 0.5 and 0.125. A part without length
        // is finished as soon as time reaches 0; below 0 neither branch applies and it waits.
        if (length > 0 && time < length) {
            if (!play(part, time / length)) return;
        } else if (time >= length) {
            if (!finish(part)) return;
            finished_[i] = true;
        }
    }
}

Spawn* Spawn::clone() const {
    return create(clonedParts());
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> backwards;
    backwards.reserve(parts_.size());
    for (const auto& part : parts_) {
        FiniteTimeAction* back = part->reverse();
        // For parts of 3 s and 1 s the shorter one waits 2 s first. A null reverse is passed on
        // unwrapped, so that create() fails.
        const float wait = duration_ - part->getDuration();
        if (back && wait > 0) back = Sequence::create(DelayTime::create(wait), back);
        backwards.push_back(back);
    }
    return create(backwards);
}

}  // namespace engine
