/*
 * Holds the pieces that the log-in and leaderboard popups have in common, as static functions that
 * keep no state of their own. Two of them build the frame: one adds sprites straight to the popup,
 * the other hands back a button for the caller's own menu. The other two serve failures: a service
 * code is turned into a text key, which the popup then passes on to be shown in its message line.
 */
#include "leaderboard/LeaderboardPopupFrame.h"

#include "app/Common.h"
#include "app/MessageLine.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "progress/GameData.h"
#include "publisher/PublisherAddresses.h"

namespace {

const engine::Color3B kMessageColour{176, 32, 40};

}  // namespace

void LeaderboardPopupFrame::addBackdropAndTitle(engine::Node* popup) {
    const engine::Vec2 centre = Common::getVisibleCenter();
    const engine::Size visible = Common::getVisibleSize();
    if (engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrameName("popup_bg_b.png")) {
        backdrop->setPosition(centre);
        popup->addChild(backdrop);
    }
    const std::string title = GameData::sharedGameData()->getStaticText("title_leaderboard.png");
    // The title's frame name goes through GameData, so each language can have its own picture.
    // Without that frame the popup simply has no title.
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
    // The anchor is the button's top-left corner, and the position is an offset from the screen
    // centre. With the centre at (160, 240) it is (-140, 220), which is (20, 460) on screen: 20 in
    // from the left and 20 below the top.
    back->setAnchorPoint({0, 1});
    back->setPosition(20 - centre.x, centre.y - 20);
    return back;
}

void LeaderboardPopupFrame::showMessage(engine::Node* popup, const std::string& key, engine::Vec2 at) {
    MessageLine::show(popup, kMessageTag, 1, key, at, kMessageColour);
}

// The result is a key for showMessage, not text for the player. A missing response is told apart
// before the address is looked at, so it reads as a connection problem even where no address is
// set.
std::string LeaderboardPopupFrame::failureKey(Corvane::eErrorCode code) {
    switch (code) {
        case Corvane::kServiceSuccess:
            return "";
        case Corvane::kServiceNoResponse:
            return "leaderboard_no_connection";
        default:
            // Without an address every request is refused at once: the leaderboard is off here.
            return Corvane::PublisherAddresses::current().leaderboard.empty() ? "leaderboard_off"
                                                                              : "leaderboard_refused";
    }
}
