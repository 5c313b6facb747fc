/*
 * Bends the progress of a wrapped interval action. The wrapper keeps the time, and its update()
 * passes the fraction through ease() and on to the inner action's update(), so the inner action's
 * own step() is not used. Starting and stopping are forwarded, since the inner action needs the
 * node too.
 */
#include "engine/actions/ActionEase.h"

namespace engine {
namespace {

// Sets how far the back curves leave the 0..1 range: back-in dips to about -0.1 near t = 0.42.
constexpr float kOvershoot = 1.70158f;
// The in-out curve overshoots by the same share of its half-length.
constexpr float kInOutOvershoot = kOvershoot * 1.525f;

}  // namespace

bool ActionEase::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    // The duration is read once here, so a later change to the inner action's duration is not
    // followed.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end points skip the curve, so rounding in ease() cannot leave the inner action just
    // short of its goal. In between, the value may lie outside 0..1.
    inner_->update(t == 0 || t == 1 ? t : ease(t));
}

// --- back in -----------------------------------------------------------------------------------

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createAutoreleased<EaseBackIn>(action);
}

float EaseBackIn::ease(float t) const {
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

EaseBackIn* EaseBackIn::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBackIn::reverse() const {
    // Back-in at 0.5 gives about -0.088 and back-out about 1.088, mirror images, so the reverse
    // swaps the curve as well as the inner action.
    return EaseBackOut::create(inner_->reverse());
}

// --- back out ----------------------------------------------------------------------------------

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackOut>(action);
}

float EaseBackOut::ease(float t) const {
    const float u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBackOut::reverse() const {
    return EaseBackIn::create(inner_->reverse());
}

// --- back in-out -------------------------------------------------------------------------------

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackInOut>(action);
}

float EaseBackInOut::ease(float t) const {
    float u = t * 2;
    // Each half is a back curve at half height, and both meet at 0.5: at t = 0.5, u becomes -1 and
    // the second formula gives -1 / 2 + 1.
    if (u < 1) return u * u * ((kInOutOvershoot + 1) * u - kInOutOvershoot) / 2;
    u -= 2;
    return u * u * ((kInOutOvershoot + 1) * u + kInOutOvershoot) / 2 + 1;
}

EaseBackInOut* EaseBackInOut::clone() const {
    return create(inner_->clone());
}

EaseBackInOut* EaseBackInOut::reverse() const {
    return create(inner_->reverse());
}

// --- bounce out --------------------------------------------------------------------------------

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBounceOut>(action);
}

float EaseBounceOut::ease(float t) const {
    // Four arcs of one parabola, each lower than the last: the drop and three bounces.
    constexpr float kScale = 7.5625f;
    constexpr float kSpan = 2.75f;
    // The first arc reaches 1 at t = 1 / 2.75. Later arcs are shifted to their own centre, where
    // the added constant is their lowest value: t = 0.5 falls in the second and gives 0.765625.
    if (t < 1 / kSpan) return kScale * t * t;
    if (t < 2 / kSpan) {
        t -= 1.5f / kSpan;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kScale * t * t + 0.984375f;
}

EaseBounceOut* EaseBounceOut::clone() const {
    return create(inner_->clone());
}

}  // namespace engine
