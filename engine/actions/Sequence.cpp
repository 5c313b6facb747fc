/*
 * Plays parts through a cursor: enter() selects a part and its time span, and playTo() plays or
 * finishes that part and moves on until the time falls inside one or none is left. The cursor is
 * rewound by startWithTarget(), so the sequence can be started again.
 */
#include "engine/actions/Sequence.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& parts) {
    return createAutoreleased<Sequence>(parts);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& parts) {
    if (!initWithParts(parts)) return false;
    // Summed in the same order as enter() sums them, so the last part ends on the duration exactly.
    float duration = 0;
    for (const auto& part : parts_) duration += part->getDuration();
    return initWithDuration(duration);
}

void Sequence::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    enter(0, 0);
}

void Sequence::enter(size_t index, float begin) {
    current_ = index;
    part_ = index < parts_.size() ? parts_[index].get() : nullptr;
    currentStarted_ = false;
    begin_ = begin;
    end_ = part_ ? begin + part_->getDuration() : begin;
}

void Sequence::stop() {
    if (currentStarted_) {
        // Cleared before the call, so that a stop() arriving again from within the part does not
        // stop it twice.
        currentStarted_ = false;
        part_->stop();
    }
    ActionGroup::stop();
}

void Sequence::playTo(float time) {
    while (FiniteTimeAction* part = part_) {
        const bool instant = end_ <= begin_;
        if (instant && time < begin_) return;
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        // An ease that runs time backwards (back-in) hands the current part a fraction below 0.
        if (!instant && time < end_) {
            // With parts of 1 s and 2 s, time 2 finishes the first, enters the second with the
            // span 1 to 3 and plays it at (2 - 1) / (3 - 1) = 0.5.
            play(part, (time - begin_) / (end_ - begin_));
            return;
        }
        // A false result ends the walk before enter(), which keeps the later parts from starting.
        if (!finish(part)) return;
        enter(current_ + 1, end_);
    }
}

Sequence* Sequence::clone() const {
    return create(clonedParts());
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> backwards;
    backwards.reserve(parts_.size());
    // Both the order and each part are reversed; a null reverse makes create() return null.
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) backwards.push_back((*it)->reverse());
    return create(backwards);
}

}  // namespace engine
