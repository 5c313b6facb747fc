/*
 * Builds the decoration shared by the leaderboard popups, placing everything from the visible size
 * and centre. The backdrop and title are added straight to the popup, while the back button is
 * returned for the caller's own menu. A missing sprite frame only drops its own element.
 */
#include "leaderboard/LeaderboardPopupFrame.h"

#include "app/Common.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "progress/GameData.h"

void LeaderboardPopupFrame::addBackdropAndTitle(engine::Node* popup) {
    const engine::Vec2 centre = Common::getVisibleCenter();
    const engine::Size visible = Common::getVisibleSize();
    if (engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrameName("popup_bg_b.png")) {
        backdrop->setPosition(centre);
        popup->addChild(backdrop);
    }
    const std::string title = GameData::sharedGameData()->getStaticText("title_leaderboard.png");
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(title)) {
        sprite->setAnchorPoint({1, 1});
        sprite->setPosition(visible.width, visible.height);
        popup->addChild(sprite);
    }
}

engine::MenuItemSprite* LeaderboardPopupFrame::createBackItem(const engine::MenuCallback& callback) {
    engine::MenuItemSprite* back = Common::createFrameItem("button_back.png", "button_back_a.png", callback);
    if (!back) return nullptr;
    const engine::Vec2 centre = Common::getVisibleCenter();
    back->setAnchorPoint({0, 1});
    // Subtracting the centre converts a screen position to a menu offset: with the centre at (480,
    // 320) the offset is (-460, 300), which is (20, 620) on screen.
    back->setPosition(20 - centre.x, centre.y - 20);
    return back;
}
