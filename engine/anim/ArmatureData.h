// ArmatureData: the parsed content of an armature file: bones with their rest pose and named
// animations of keyframed bone poses.
//
// Armature file layout (JSON; the asset tool writes exactly this):
//
//   {
//     "frameRate": 24,
//     "armatures": [
//       {
//         "name": "star",
//         "bones": [
//           { "name": "body", "frame": "star_body.png", "x": 0, "y": 0, "z": 0 },
//           { "name": "ray", "parent": "body", "frame": "star_ray.png", "x": 40, "y": 0,
//             "scaleX": 1, "scaleY": 1, "rotation": 0, "opacity": 255, "anchorX": 0, "anchorY": 0.5 }
//         ],
//         "animations": [
//           { "name": "shine", "duration": 24, "loop": true, "durationTo": 6, "easing": "quadInOut",
//             "tracks": {
//               "ray": [
//                 { "frame": 0, "rotation": 0 },
//                 { "frame": 12, "rotation": 180, "scaleX": 1.5, "easing": "linear" },
//                 { "frame": 24, "rotation": 360, "tween": false }
//               ]
//             } }
//         ]
//       }
//     ]
//   }
//
// - "frameRate": optional, frames per second (default 24), a number above 0. Every duration and
//   keyframe position below counts these frames.
// - "armatures": a non-empty array; each armature has a unique "name", a non-empty "bones"
//   array and an optional "animations" array.
// - A bone: a unique "name"; "parent", optional, names a bone listed before it (without one the
//   bone hangs from the armature); "frame", optional, the sprite-frame it shows, which must be in
//   the atlas registered with the file (a bone without one only carries its children).
//   Its rest pose, all optional numbers: "x", "y" (default 0; in the parent bone's space, y up),
//   "scaleX", "scaleY" (1), "rotation" (degrees clockwise, 0), "opacity" (0..255, 255).
//   "z" (integer, 0) orders it among its siblings, "anchorX"/"anchorY" (0.5) place its image
//   relative to the bone's origin; neither is animated.
// - An animation: a "name"; "duration", frames of one pass, above 0; "loop" (false) whether it
//   repeats; "durationTo" (0), frames spent blending from the pose the bones have when it starts
//   into its first frame; "easing" ("linear"), the default easing of its keyframes; "tracks",
//   optional, bone name -> keyframes.
// - A keyframe: "frame", its position, from 0 up to "duration", strictly increasing within a
//   track; any of the pose fields above, a missing one taking the bone's rest value; "tween"
//   (true): blend towards the next keyframe, or hold this pose until it; "easing", the blend's
//   easing: "linear", "quadIn", "quadOut" or "quadInOut".
//   Before its first keyframe a bone shows that keyframe's pose, after the last one the last
//   pose; a bone without a track keeps its rest pose.
// Unknown keys are ignored. A file that breaks any of these rules adds no armatures at all.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/TweenEasing.h"

namespace engine {

struct BonePose {
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    float opacity = 255;

    // `t` of the way from `from` to `to`.
    static BonePose blend(const BonePose& from, const BonePose& to, float t);
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, -1 for the armature itself
    std::string frame;
    BonePose rest;
    int z = 0;
    float anchorX = 0.5f;
    float anchorY = 0.5f;
};

struct Keyframe {
    float frame = 0;
    BonePose pose;
    bool tween = true;
    TweenEasing easing = TweenEasing::Linear;
};

struct BoneTrack {
    int bone = 0;  // index into the armature's bones
    std::vector<Keyframe> keyframes;

    // The pose at `frame`; `easing` replaces the keyframes' own easing unless it is FromFile.
    BonePose poseAt(float frame, TweenEasing easing) const;
};

struct ArmatureAnimationData {
    std::string name;
    float duration = 1;
    bool loop = false;
    float durationTo = 0;
    std::vector<BoneTrack> tracks;
};

struct ArmatureData {
    std::string name;
    float frameRate = 24;
    std::vector<BoneData> bones;  // parents before their children
    std::vector<ArmatureAnimationData> animations;
};

}  // namespace engine
