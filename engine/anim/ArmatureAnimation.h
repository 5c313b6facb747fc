// ArmatureAnimation: plays an armature's animations on its bones. Time is counted in the file's
// frames (its frame rate); the armature steps it every frame while it is running.
#pragma once

#include <vector>

#include "engine/anim/ArmatureData.h"

namespace engine {

class Bone;

class ArmatureAnimation {
public:
    // How a looping animation carries on at the end of a pass.
    enum class LoopType : int {
        Restart = 1,   // jump back to the first frame
        PingPong = 2,  // play backwards to the first frame, then forwards again
    };
    // For the play arguments: take the value from the file.
    static constexpr int kFromFile = -1;

    // `bones` match `data.bones` one to one; both outlive the animation.
    ArmatureAnimation(const ArmatureData& data, const std::vector<Bone*>& bones);

    // Starts animation `index` (an index out of range is ignored with a log line).
    // - durationTo: frames to blend from the bones' current pose into the first frame.
    // - durationTween: frames one pass takes (the animation is stretched to it).
    // - loop: 0 plays once, above 0 repeats.
    // - tweenEasing: a TweenEasing number applied to every keyframe instead of the file's own.
    // A negative value (and for the easing any number TweenEasing does not list, such as
    // TweenEasing::FromFile) means the file's value; durationTween 0 too.
    void playByIndex(int index, int durationTo = kFromFile, int durationTween = kFromFile,
                     int loop = kFromFile, int tweenEasing = static_cast<int>(TweenEasing::FromFile));
    void setLoopType(LoopType type) { loopType_ = type; }
    LoopType getLoopType() const { return loopType_; }

    size_t getAnimationCount() const { return data_.animations.size(); }
    // -1 before the first play.
    int getCurrentIndex() const { return index_; }
    bool isPlaying() const { return playing_; }
    // A pass of an animation that does not loop has ended.
    bool isComplete() const { return complete_; }
    // Where the animation stands, in the file's frames (0 while blending in).
    float getCurrentFrame() const { return frame_; }

    void update(float dt);

private:
    // Poses the bones for the time played so far.
    void apply();
    // The position within the animation for `played` frames after the blend-in; a play that does
    // not loop ends here once a whole pass has been played.
    float frameAfter(float played);

    const ArmatureData& data_;
    const std::vector<Bone*>& bones_;
    LoopType loopType_ = LoopType::Restart;

    const ArmatureAnimationData* current_ = nullptr;
    std::vector<const BoneTrack*> tracks_;  // per bone, nullptr for bones without a track
    std::vector<BonePose> blendFrom_;       // per bone, the pose when the play began
    int index_ = -1;
    float blendFrames_ = 0;
    float passFrames_ = 1;
    bool loop_ = false;
    TweenEasing easing_ = TweenEasing::FromFile;
    float played_ = 0;  // frames since the play began
    float frame_ = 0;
    bool playing_ = false;
    bool complete_ = false;
};

}  // namespace engine
