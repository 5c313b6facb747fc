/*
 * Evaluates the easing curves and turns plain integers into easings.
 */
#include "engine/anim/TweenEasing.h"

namespace engine {

float applyEasing(TweenEasing easing, float t) {
    switch (easing) {
        case TweenEasing::QuadIn:
            return t * t;
        case TweenEasing::QuadOut:
            return t * (2 - t);
        case TweenEasing::QuadInOut:
            // Two parabola halves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case TweenEasing::Linear:
        // FromFile has no curve of its own; BoneTrack::poseAt puts the keyframe's easing in its
        // place first.
        case TweenEasing::FromFile:
            break;
    }
    return t;
}

TweenEasing tweenEasingFromInt(int value) {
    switch (value) {
        case static_cast<int>(TweenEasing::Linear):
        case static_cast<int>(TweenEasing::QuadIn):
        case static_cast<int>(TweenEasing::QuadOut):
        case static_cast<int>(TweenEasing::QuadInOut):
            return static_cast<TweenEasing>(value);
        default:
            return TweenEasing::FromFile;
    }
}

}  // namespace engine
