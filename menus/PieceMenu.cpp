/*
 * Finds the quarter of a four-part box under a new touch and reports it to that box.
 */
#include "menus/PieceMenu.h"

#include "engine/core/Touch.h"
#include "engine/gfx/Sprite.h"
#include "menus/PLSelectionItem4.h"

PieceMenu* PieceMenu::create() {
    return engine::createAutoreleased<PieceMenu>();
}

bool PieceMenu::onTouchBegan(engine::Touch* touch) {
    auto* box = dynamic_cast<PLSelectionItem4*>(getItemForTouch(touch));
    if (!box) return false;
    const engine::Vec2 point = box->convertToNodeSpace(touch->getLocation());
    // The pictures' bounds are tested whether or not they are visible, so an unsolved quarter can
    // be picked too.
    const auto& pieces = box->getSprites();
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i]->getBoundingBox().containsPoint(point)) box->setSelectedIndex(static_cast<int>(i));
    return false;
}
