// Armature: a node made of bones (sprites from an atlas) posed by keyframed animations, built
// from data registered with the ArmatureDataManager. It steps its animation every frame while it
// is in the running scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/Bone.h"
#include "engine/core/Node.h"

namespace engine {

class Armature : public Node {
public:
    // nullptr with a log line when no armature of that name is registered.
    static Armature* create(const std::string& name);
    bool init(const std::string& name);
    const char* className() const override { return "Armature"; }

    const std::string& getName() const { return data_->name; }
    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    // nullptr when the armature has no bone of that name.
    Bone* getBone(const std::string& name) const;

    void update(float dt) override;
    // Adds "armature" (its name), "animation" (the index played, -1 for none) and "frame".
    void describe(NodeDescriber& out) const override;

private:
    std::shared_ptr<const ArmatureData> data_;
    std::vector<Bone*> bones_;  // in data order; the tree retains them
    std::unique_ptr<ArmatureAnimation> animation_;
};

}  // namespace engine
