#include "engine/actions/Sequence.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& parts) {
    return createAutoreleased<Sequence>(parts);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& parts) {
    if (!initWithParts(parts)) return false;
    begins_.assign(1, 0.0f);
    for (const auto& part : parts_) begins_.push_back(begins_.back() + part->getDuration());
    return initWithDuration(begins_.back());
}

void Sequence::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_) {
        currentStarted_ = false;
        parts_[current_]->stop();
    }
    ActionGroup::stop();
}

void Sequence::playTo(float time) {
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = parts_[current_].get();
        const float begin = begins_[current_];
        const float end = begins_[current_ + 1];
        const bool instant = end <= begin;
        if (instant && time < begin) return;
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        // An ease that runs time backwards (back-in) hands the current part a fraction below 0.
        if (!instant && time < end) {
            play(part, (time - begin) / (end - begin));
            return;
        }
        if (!finish(part)) return;
        currentStarted_ = false;
        ++current_;
    }
}

Sequence* Sequence::clone() const { return create(clonedParts()); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> backwards;
    backwards.reserve(parts_.size());
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) backwards.push_back((*it)->reverse());
    return create(backwards);
}

}  // namespace engine
