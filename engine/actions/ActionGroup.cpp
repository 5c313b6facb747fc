/*
 * Turns both ways of driving a group, step() in seconds and update() as a fraction, into one
 * playTo() call in seconds.
 */
#include "engine/actions/ActionGroup.h"

#include <algorithm>

namespace engine {

bool ActionGroup::initWithParts(const std::vector<FiniteTimeAction*>& parts) {
    // Checked before assigning, so a failed call leaves the existing parts untouched.
    if (std::find(parts.begin(), parts.end(), nullptr) != parts.end()) return false;
    parts_.assign(parts.begin(), parts.end());
    return true;
}

void ActionGroup::step(float dt) {
    elapsed_ += dt;
    playTo(std::min(elapsed_, duration_));
}

void ActionGroup::update(float t) {
    playTo(t * duration_);
}

std::vector<FiniteTimeAction*> ActionGroup::clonedParts() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts_.size());
    for (const auto& part : parts_) copies.push_back(part->clone());
    return copies;
}

}  // namespace engine
