// Bone: one joint of an armature. Its node transform is the bone's pose in its parent bone's
// space; its image (a sprite of the bone's frame) and its child bones hang from it, and they
// take on its opacity and colour.
#pragma once

#include <string>

#include "engine/anim/ArmatureData.h"
#include "engine/core/Node.h"

namespace engine {

class Sprite;

class Bone : public Node {
public:
    static Bone* create(const BoneData& data);
    bool init(const BoneData& data);
    const char* className() const override { return "Bone"; }

    const std::string& getName() const { return name_; }
    // nullptr for a bone without a frame.
    Sprite* getDisplay() const { return display_; }

    void setPose(const BonePose& pose);
    const BonePose& getPose() const { return pose_; }

    // Adds "bone" (its name).
    void describe(NodeDescriber& out) const override;

private:
    std::string name_;
    Sprite* display_ = nullptr;  // a child
    BonePose pose_;
};

}  // namespace engine
