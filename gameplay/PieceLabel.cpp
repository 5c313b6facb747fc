/*
 * Looks up how many pieces the current chapter has and, for two or more, attaches a "current /
 * total" label to the given box. Being a child, the label is placed in the box's own coordinates.
 */
#include "gameplay/PieceLabel.h"

#include "app/Common.h"
#include "engine/core/StringFormat.h"
#include "engine/gfx/LabelTTF.h"
#include "progress/GameData.h"
#include "puzzle/PLMapData.h"

namespace {

constexpr float kSizeOfBox = 0.5f;
constexpr float kGap = 18;
const engine::Color3B kColour{70, 180, 174};

}  // namespace

void PieceLabel::addTo(engine::Node* numberBox) {
    const GameData& data = *GameData::sharedGameData();
    const int pieces = PLMapData::sharedInstance()->getSubCount(data.currentPack, data.currentChapter);
    if (!numberBox || pieces < 2) return;
    const engine::Size box = numberBox->getContentSize();
    // currentSubChapter counts from zero, so 1 of 4 reads "2 / 4". A box 40 high gives size 20.
    engine::LabelTTF* label =
        Common::createNormalLabel(engine::formatString("%d / %d", data.currentSubChapter + 1, pieces),
                                  box.height * kSizeOfBox, kColour);
    if (!label) return;
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(box.width + kGap, box.height / 2);
    numberBox->addChild(label, 0, kTag);
}
