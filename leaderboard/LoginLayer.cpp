/*
 * Lets the player type a name and sends the current puzzle's time under it to the leaderboard
 * service. OK saves the name, checks it and, if it passes, submits it and sets a flag that blocks
 * further submissions. The outcome arrives as a notification, observed only between entering and
 * leaving the scene, which clears the flag and either puts a leaderboard popup in this one's place
 * or shows a message. The social button takes a separate path through FacebookHelper and submits
 * nothing here.
 */
#include "leaderboard/LoginLayer.h"

#include <string>

#include "app/Common.h"
#include "app/Sound.h"
#include "engine/core/NotificationCenter.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Scale9Sprite.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/Log.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "leaderboard/DisplayNameRule.h"
#include "leaderboard/LeaderboardHelper.h"
#include "leaderboard/LeaderboardLayer.h"
#include "leaderboard/LeaderboardPopupFrame.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "publisher/FacebookHelper.h"

namespace {

const char* const kFont = "fonts/DreamOfMe.ttf";
constexpr float kCaptionSize = 30;
const engine::Color3B kCaptionColour{0, 43, 69};
const engine::Color3B kNameColour{0, 0, 255};
// The message line sits above the name caption.
constexpr float kMessageRaise = 275;

// An empty result means the name is accepted, and onLogin goes ahead on it. A new verdict
// therefore needs its own case: without one it would reach the last return and pass as valid.
const char* verdictKey(Corvane::DisplayNameRule::Verdict verdict) {
    using Verdict = Corvane::DisplayNameRule::Verdict;
    switch (verdict) {
        case Verdict::Empty:
            return "leaderboard_name_empty";
        case Verdict::TooLong:
            return "leaderboard_name_too_long";
        case Verdict::BadCharacter:
            return "leaderboard_name_invalid";
        case Verdict::Valid:
            break;
    }
    return "";
}

// Returns null when the label cannot be made, so callers test it before adding it. The anchor is
// the bottom middle, so `y` is the lower edge of the text.
engine::LabelTTF* caption(const char* key, float x, float y) {
    engine::LabelTTF* label =
        engine::LabelTTF::create(GameData::sharedGameData()->getStaticText(key), kFont, kCaptionSize);
    if (!label) return nullptr;
    label->setFontFillColor(kCaptionColour);
    label->setAnchorPoint({0.5f, 0});
    label->setPosition(x, y);
    return label;
}

}  // namespace

LoginLayer* LoginLayer::create() {
    return engine::createAutoreleased<LoginLayer>();
}

LoginLayer::~LoginLayer() {
    engine::NotificationCenter::shared().removeAllObservers(this);
}

bool LoginLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    const engine::Vec2 centre = Common::getVisibleCenter();

    LeaderboardPopupFrame::addBackdropAndTitle(this);
    engine::MenuItemSprite* back = LeaderboardPopupFrame::createBackItem({this, &LoginLayer::onBack});
    engine::MenuItemSprite* ok =
        Common::createFrameItem("button_ok.png", "button_ok_a.png", {this, &LoginLayer::onLogin});
    // These positions are offsets from the menu's centre, while the captions below use popup
    // coordinates. The social button's -120 puts it 70 below its caption, which stands at 50 below
    // the centre.
    if (ok) ok->setPosition(0, 70);
    engine::MenuItemSprite* social = Common::createFrameItem("button_facebook.png", "button_facebook_a.png",
                                                             {this, &LoginLayer::onFacebook});
    if (social) social->setPosition(0, -120);
    addChild(engine::Menu::create({back, ok, social}));

    engine::LabelTTF* nameCaption = caption("login_txt_user_login", centre.x, centre.y + 200);
    if (nameCaption) addChild(nameCaption);
    engine::Scale9Sprite* bar = engine::Scale9Sprite::createWithSpriteFrameName("bar_name.png");
    // Without the bar's frame there is no box, and the popup still works: onLogin then falls back
    // on the stored name.
    engine::EditBox* name = bar ? engine::EditBox::create({kNameBoxWidth, kNameBoxHeight}, bar) : nullptr;
    if (name) {
        // The box draws in the game's handwritten face, which also writes Thai.
        name->setFontName(kFont);
        name->setFontColor(kNameColour);
        name->setPlaceHolder(GameData::sharedGameData()->getStaticText("leaderboard_name_placeholder"));
        // The limit comes from the same DisplayNameRule that onLogin checks against, so a change
        // to it reaches both.
        name->setMaxLength(static_cast<int>(Corvane::DisplayNameRule::kMaxCharacters));
        name->setTouchPriority(kNameBoxTouchPriority);
        const std::string stored = PLGameConfig::getPlayerName();
        name->setText(stored);
        engine::log("Player Name = %s", stored.c_str());
        name->setAnchorPoint({0.5f, 1});
        // The box hangs from its top edge, 10 below the caption's lower edge. If the caption could
        // not be made, the height it would have had is used: top at 190 above the centre and,
        // being 53 high, bottom at 137 above it.
        name->setPosition(centre.x, (nameCaption ? nameCaption->getPositionY() : centre.y + 200) - 10);
        addChild(name, 0, kNameBoxTag);
    }
    if (engine::LabelTTF* socialCaption = caption("login_txt_fb_login", centre.x, centre.y - 50))
        addChild(socialCaption);
    return true;
}

// Null when the box was not created, so callers have to test the result.
engine::EditBox* LoginLayer::getNameBox() const {
    return dynamic_cast<engine::EditBox*>(getChildByTag(kNameBoxTag));
}

void LoginLayer::onEnter() {
    PopupBaseLayer::onEnter();
    engine::NotificationCenter::shared().addObserver(this, &LoginLayer::onSubmitComplete,
                                                     Corvane::LeaderboardHelper::kPostScoreNotification);
}

void LoginLayer::onExit() {
    PopupBaseLayer::onExit();
    engine::NotificationCenter::shared().removeAllObservers(this);
}

void LoginLayer::onBack(engine::Ref*) {
    Sound::playSFX("click");
    close();
}

void LoginLayer::onLogin(engine::Ref*) {
    Sound::playSFX("click");
    // A second tap while an answer is outstanding would send the same time again. The flag is
    // cleared in onSubmitComplete.
    if (submitting_) return;
    engine::EditBox* box = getNameBox();
    const std::string name = box ? box->getText() : PLGameConfig::getPlayerName();
    // The name is saved before it is checked, so a refused one is handed to the configuration as
    // well.
    PLGameConfig::setPlayerName(name);
    const std::string refusal = verdictKey(Corvane::DisplayNameRule::check(name));
    // Called for a valid name too: the empty key then clears the refusal left by an earlier try.
    showMessage(refusal);
    if (!refusal.empty()) return;
    // Set after the name check, so a refused name does not lock the button, and before the
    // request, so an answer posted from within submitScore finds the flag set and clears it. Set
    // afterwards, it would stay on and OK would go dead.
    submitting_ = true;
    const GameData& data = *GameData::sharedGameData();
    // The board name comes from LeaderboardLayer, so the time goes to the same board that popup
    // reads. The cast drops any fraction of a second: 83.9 would be sent as 83.
    Corvane::LeaderboardHelper::sharedHelper("pegloom")->submitScore(
        LeaderboardLayer::currentBoard().c_str(), static_cast<int>(data.elapsedTime), name.c_str(), "",
        LeaderboardLayer::kHighToLow, "");
}

void LoginLayer::onFacebook(engine::Ref*) {
    Sound::playSFX("click");
    FacebookHelper* helper = FacebookHelper::sharedHelper();
    if (!helper->isAvailable()) {
        showMessage("login_social_unavailable");
        return;
    }
    helper->openFBSession(true);
}

void LoginLayer::showMessage(const std::string& key) {
    const engine::Vec2 centre = Common::getVisibleCenter();
    LeaderboardPopupFrame::showMessage(this, key, {centre.x, centre.y + kMessageRaise});
}

void LoginLayer::onSubmitComplete(engine::Ref* object) {
    // Cleared before anything else, so that OK works again after any answer, including one of an
    // unexpected type.
    submitting_ = false;
    auto* response = dynamic_cast<Corvane::ServiceResponse*>(object);
    if (!response) return;
    if (response->getErrorCode() != Corvane::kServiceSuccess) {
        showMessage(LeaderboardPopupFrame::failureKey(response->getErrorCode()));
        return;
    }
    // The parent is fetched before closing, since the new popup has to be added to it. Without a
    // parent there is nowhere to put the leaderboard, and nothing more happens.
    engine::Node* owner = getParent();
    if (!owner) return;
    // Kept alive until the replacement is in place: removal may release the last reference.
    engine::RefPtr<LoginLayer> self(this);
    // The submission is already complete at this point, so the leaderboard is created with its
    // default argument and asks for the list at once.
    if (LeaderboardLayer* board = LeaderboardLayer::create()) owner->addChild(board);
    close();
}
