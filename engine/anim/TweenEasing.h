// TweenEasing: how an armature blends between two keyframes. The numbers are what
// ArmatureAnimation::playByIndex takes; FromFile (and any number not listed) keeps the easing
// the file gives each keyframe.
#pragma once

namespace engine {

enum class TweenEasing : int {
    Linear = 0,
    QuadIn = 1,
    QuadOut = 2,
    QuadInOut = 3,
    FromFile = 10000,
};

// Maps progress 0..1 through the easing; both ends are exact.
float applyEasing(TweenEasing easing, float t);

// The easing an integer names, FromFile for any other number.
TweenEasing tweenEasingFromInt(int value);

}  // namespace engine
