#include "engine/anim/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Sprite.h"

namespace engine {
namespace {

// Elapsed time summed from many small steps lands a hair short of a frame boundary; this much of
// a frame counts as reaching it.
constexpr double kBoundarySlack = 1e-4;

}  // namespace

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    shown_ = -1;
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    const long units = static_cast<long>(frames.size() * animation_->getLoops());
    const long unit = std::clamp(static_cast<long>(std::floor(t * units + kBoundarySlack)), 0L, units - 1);
    if (unit == shown_) return;
    shown_ = unit;
    sprite_->setSpriteFrame(frames[static_cast<size_t>(unit) % frames.size()].get());
}

Animate* Animate::clone() const {
    return create(animation_.get());
}

}  // namespace engine
