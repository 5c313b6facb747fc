#include "engine/anim/ArmatureData.h"

#include <algorithm>

namespace engine {
namespace {

float mix(float from, float to, float t) {
    return from + (to - from) * t;
}

}  // namespace

BonePose BonePose::blend(const BonePose& from, const BonePose& to, float t) {
    BonePose pose;
    pose.x = mix(from.x, to.x, t);
    pose.y = mix(from.y, to.y, t);
    pose.scaleX = mix(from.scaleX, to.scaleX, t);
    pose.scaleY = mix(from.scaleY, to.scaleY, t);
    pose.rotation = mix(from.rotation, to.rotation, t);
    pose.opacity = mix(from.opacity, to.opacity, t);
    return pose;
}

BonePose BoneTrack::poseAt(float frame, TweenEasing easing) const {
    // The first keyframe after `frame`; the one before it is the pose being left.
    auto next = std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                                 [](float f, const Keyframe& k) { return f < k.frame; });
    if (next == keyframes.begin()) return next->pose;
    const Keyframe& from = *(next - 1);
    if (next == keyframes.end() || !from.tween) return from.pose;
    const float t = (frame - from.frame) / (next->frame - from.frame);
    return BonePose::blend(from.pose, next->pose,
                           applyEasing(easing == TweenEasing::FromFile ? from.easing : easing, t));
}

}  // namespace engine
