/*
 * Replaces the message that a parent shows under a tag: the old label is removed before the key is
 * tested, so an empty key clears the line and returns nullptr.
 */
#include "app/MessageLine.h"

#include "app/Common.h"
#include "engine/gfx/LabelTTF.h"
#include "progress/GameData.h"

engine::LabelTTF* MessageLine::show(engine::Node* parent, int tag, int z, const std::string& key,
                                    engine::Vec2 at, const engine::Color3B& colour) {
    parent->removeChildByTag(tag);
    if (key.empty()) return nullptr;
    engine::LabelTTF* label =
        Common::createNormalLabel(GameData::sharedGameData()->getStaticText(key), kSize, colour);
    if (!label) return nullptr;
    label->setPosition(at);
    parent->addChild(label, z, tag);
    return label;
}
