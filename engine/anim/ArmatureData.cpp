/*
 * Samples a bone's keyframe track at a moment counted in frames: finds the two keyframes around it
 * and blends their poses field by field.
 */
#include "engine/anim/ArmatureData.h"

#include <algorithm>

#include "engine/actions/Interpolation.h"

namespace engine {

BonePose BonePose::blend(const BonePose& from, const BonePose& to, float t) {
    BonePose pose;
    pose.x = lerp(from.x, to.x, t);
    pose.y = lerp(from.y, to.y, t);
    pose.scaleX = lerp(from.scaleX, to.scaleX, t);
    pose.scaleY = lerp(from.scaleY, to.scaleY, t);
    pose.rotation = lerp(from.rotation, to.rotation, t);
    pose.opacity = lerp(from.opacity, to.opacity, t);
    return pose;
}

BonePose BoneTrack::poseAt(float frame, TweenEasing easing) const {
    // The first keyframe after `frame`; the one before it is the pose being left.
    auto next = std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                                 [](float f, const Keyframe& k) { return f < k.frame; });
    // The track must hold at least one keyframe, otherwise this would dereference the end; the
    // parser refuses empty tracks.
    if (next == keyframes.begin()) return next->pose;
    const Keyframe& from = *(next - 1);
    if (next == keyframes.end() || !from.tween) return from.pose;
    // `next` lies after `frame` and `from` at or before it, so the divisor is above 0. Between
    // keyframes 0 and 12, frame 3 gives t = 0.25.
    const float t = (frame - from.frame) / (next->frame - from.frame);
    return BonePose::blend(from.pose, next->pose,
                           applyEasing(easing == TweenEasing::FromFile ? from.easing : easing, t));
}

}  // namespace engine
