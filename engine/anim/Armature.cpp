/*
 * Builds a tree of bones from registered data and poses it over time: init() looks up the data,
 * creates the bones and hands both to an ArmatureAnimation, which the scheduled update() then
 * drives. The animation, getBone() and the parent lookup all rely on bones_ being in data order.
 */
#include "engine/anim/Armature.h"

#include "engine/anim/ArmatureDataManager.h"
#include "engine/io/Log.h"

namespace engine {

Armature* Armature::create(const std::string& name) {
    return createAutoreleased<Armature>(name);
}

bool Armature::init(const std::string& name) {
    data_ = ArmatureDataManager::shared().getArmatureData(name);
    if (!data_) {
        log("armature %s is not registered", name.c_str());
        return false;
    }
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (const BoneData& data : data_->bones) {
        Bone* bone = Bone::create(data);
        if (!bone) {
            log("armature %s: bone %s has no frame %s", name.c_str(), data.name.c_str(), data.frame.c_str());
            return false;
        }
        // A parent index points into the bones made so far, so the data must list a parent before
        // its children; a negative index hangs the bone on the armature itself.
        Node* parent = data.parent < 0 ? static_cast<Node*>(this) : bones_[static_cast<size_t>(data.parent)];
        parent->addChild(bone, data.z);
        bones_.push_back(bone);
    }
    // The animation keeps references to the data and to bones_. Being declared after them,
    // animation_ is destroyed first.
    animation_ = std::make_unique<ArmatureAnimation>(*data_, bones_);
    scheduleUpdate();
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    for (Bone* bone : bones_)
        if (bone->getName() == name) return bone;
    return nullptr;
}

void Armature::update(float dt) {
    animation_->update(dt);
}

void Armature::describe(NodeDescriber& out) const {
    out.field("armature", data_->name);
    out.field("animation", animation_->getCurrentIndex());
    out.field("frame", static_cast<double>(animation_->getCurrentFrame()));
}

}  // namespace engine
