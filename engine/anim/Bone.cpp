/*
 * Builds a bone's node from its data and turns poses into node properties; init ends by applying
 * the rest pose through setPose.
 */
#include "engine/anim/Bone.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Sprite.h"

namespace engine {

Bone* Bone::create(const BoneData& data) {
    return createAutoreleased<Bone>(data);
}

bool Bone::init(const BoneData& data) {
    name_ = data.name;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    if (!data.frame.empty()) {
        display_ = Sprite::createWithSpriteFrameName(data.frame);
        // A frame name that yields no sprite fails the whole bone.
        if (!display_) return false;
        display_->setAnchorPoint({data.anchorX, data.anchorY});
        addChild(display_);
    }
    setPose(data.rest);
    return true;
}

void Bone::setPose(const BonePose& pose) {
    pose_ = pose;
    setPosition(pose.x, pose.y);
    setScaleX(pose.scaleX);
    setScaleY(pose.scaleY);
    setRotation(pose.rotation);
    // Clamped before the cast, since 256 would wrap to 0 in a uint8_t; pose_ keeps the unrounded
    // opacity.
    setOpacity(static_cast<uint8_t>(std::clamp(std::lround(pose.opacity), 0L, 255L)));
}

void Bone::describe(NodeDescriber& out) const {
    out.field("bone", name_);
}

}  // namespace engine
