/*
 * Turns elapsed time into bone poses. playByIndex() selects an animation and captures the current
 * poses, update() advances played_, and apply() blends from those poses into the first frame, then
 * samples the tracks at the position frameAfter() gives. bones_, tracks_ and blendFrom_ share one
 * index per bone.
 */
#include "engine/anim/ArmatureAnimation.h"

#include <cmath>

#include "engine/anim/Bone.h"
#include "engine/io/Log.h"

namespace engine {

ArmatureAnimation::ArmatureAnimation(const ArmatureData& data, const std::vector<Bone*>& bones)
    : data_(data), bones_(bones) {}

void ArmatureAnimation::playByIndex(int index, int durationTo, int durationTween, int loop, int tweenEasing) {
    if (index < 0 || static_cast<size_t>(index) >= data_.animations.size()) {
        log("armature %s has no animation %d", data_.name.c_str(), index);
        return;
    }
    index_ = index;
    current_ = &data_.animations[static_cast<size_t>(index)];
    // Zero is a real choice here, meaning no blend, whereas a durationTween of 0 falls back to the
    // file's value, as passFrames_ is a divisor.
    blendFrames_ = durationTo >= 0 ? static_cast<float>(durationTo) : current_->durationTo;
    passFrames_ = durationTween > 0 ? static_cast<float>(durationTween) : current_->duration;
    loop_ = loop >= 0 ? loop > 0 : current_->loop;
    easing_ = tweenEasingFromInt(tweenEasing);

    tracks_.assign(bones_.size(), nullptr);
    for (const BoneTrack& track : current_->tracks) tracks_[static_cast<size_t>(track.bone)] = &track;
    blendFrom_.clear();
    // Captured before apply() below overwrites the poses, so a play that interrupts another blends
    // on from where the bones stand.
    for (const Bone* bone : bones_) blendFrom_.push_back(bone->getPose());

    played_ = 0;
    playing_ = true;
    complete_ = false;
    apply();
}

void ArmatureAnimation::update(float dt) {
    if (!playing_) return;
    played_ += dt * data_.frameRate;
    // A loop repeats every two passes in either loop type: fold the time back so it keeps its
    // precision however long the animation runs.
    if (loop_ && played_ > blendFrames_)
        played_ = blendFrames_ + std::fmod(played_ - blendFrames_, 2 * passFrames_);
    apply();
}

float ArmatureAnimation::frameAfter(float played) {
    const float pass = passFrames_;
    float position = played;
    if (!loop_) {
        if (played >= pass) {
            position = pass;
            playing_ = false;
            complete_ = true;
        }
    } else if (loopType_ == LoopType::PingPong) {
        position = std::fmod(played, 2 * pass);
        // With a pass of 10 frames, 13 played frames fold back to position 7.
        if (position > pass) position = 2 * pass - position;
    } else {
        position = std::fmod(played, pass);
    }
    // Scales from the stretched pass to the file's frames: position 10 in a pass of 40 is frame 5
    // of an animation lasting 20.
    return position * current_->duration / pass;
}

void ArmatureAnimation::apply() {
    const bool blending = played_ < blendFrames_;
    frame_ = blending ? 0 : frameAfter(played_ - blendFrames_);
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneTrack* track = tracks_[i];
        // A bone without a track returns to its rest pose, rather than keeping what the previous
        // animation left.
        BonePose pose = track ? track->poseAt(frame_, easing_) : data_.bones[i].rest;
        // With no blend frames `blending` is false from the start, so this never divides by zero.
        if (blending) pose = BonePose::blend(blendFrom_[i], pose, played_ / blendFrames_);
        bones_[i]->setPose(pose);
    }
}

}  // namespace engine
