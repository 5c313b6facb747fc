/*
 * Puts a number as a text label in the middle of a box sprite; init fails when the frame or the
 * label is missing.
 */
#include "menus/PLStageNumberSprite.h"

#include "engine/core/StringFormat.h"
#include "engine/gfx/LabelTTF.h"

PLStageNumberSprite* PLStageNumberSprite::create(int number) {
    return engine::createAutoreleased<PLStageNumberSprite>(number);
}

bool PLStageNumberSprite::init(int number) {
    if (!initWithSpriteFrameName("box_level.png")) return false;
    const engine::Size box = getContentSize();
    // The font follows the frame's height: a box 50 high gives size 40.
    engine::LabelTTF* label = engine::LabelTTF::create(engine::formatString("%i", number),
                                                       "fonts/DreamOfMe.ttf", box.height * 0.8f);
    if (!label) return false;
    label->setPosition(box.width / 2, box.height / 2);
    addChild(label);
    return true;
}
