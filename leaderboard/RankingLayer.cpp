/*
 * Shows five rows of names and times, taken either from the whole world's list or from that of the
 * player's friends. Both tabs send the same request and differ only in the token, and their
 * answers come back through one notification into one row container. Entering the scene registers
 * the observers and asks for the world's list, and leaving it drops them. The friends' tab may
 * first need a log-in, whose notification leads back to the same step.
 */
#include "leaderboard/RankingLayer.h"

#include "app/Common.h"
#include "app/Sound.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "leaderboard/LeaderboardHelper.h"
#include "leaderboard/LeaderboardLayer.h"
#include "leaderboard/Rank.h"
#include "menus/RadioMenu.h"
#include "progress/GameData.h"
#include "publisher/CorvaneBridge.h"

namespace {

constexpr float kRowSize = 30;
const engine::Color3B kNameColour{17, 159, 202};
const engine::Color3B kScoreColour{234, 122, 48};
constexpr float kFirstRowY = 160;
constexpr float kRowStep = 40;
constexpr float kScoreX = 180;

// A null token asks for the world's list, a social-network token for the friends' one. The board,
// the number of rows and the sort order are the same for both.
void askHighScores(const char* token) {
    Corvane::LeaderboardHelper::sharedHelper("pegloom")->getHighScore(
        LeaderboardLayer::currentBoard().c_str(), RankingLayer::kRows, LeaderboardLayer::kHighToLow, token,
        "");
}

// Returns null for a missing frame, so callers test it and leave that picture out.
engine::Sprite* frameSprite(const char* name, engine::Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (sprite) sprite->setPosition(at);
    return sprite;
}

}  // namespace

RankingLayer* RankingLayer::create() {
    return engine::createAutoreleased<RankingLayer>();
}

RankingLayer::~RankingLayer() {
    engine::NotificationCenter::shared().removeAllObservers(this);
}

bool RankingLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    Common::loadInGame(this);
    const engine::Vec2 c = Common::getVisibleCenter();

    if (engine::Sprite* title = frameSprite("label-leaderboard.png", {c.x, c.y + 220}))
        addChild(title, 0, kTitleTag);
    engine::LabelTTF* highScore =
        Common::createNormalLabel(GameData::sharedGameData()->getStaticText("high_score"), 40, kScoreColour);
    highScore->setPosition(c.x, c.y + 150);
    addChild(highScore, 0, kHighScoreTag);
    if (engine::Sprite* topFive = frameSprite("label-topfive.png", {c.x - 80, c.y + 40}))
        addChild(topFive, 0, kTopFiveTag);

    engine::Menu* menu = engine::Menu::create();
    // At the origin, the menu lets its items use popup coordinates, which is why their positions
    // below contain the centre. The tabs are set up the same way.
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuTag);
    if (engine::MenuItemSprite* back = Common::createMenuItemSprite("button-back")) {
        back->setCallback({this, &RankingLayer::onBack});
        back->setPosition(c.x + 170, c.y - 200);
        menu->addChild(back, 0, kBackTag);
    }

    RadioMenu* tabs = RadioMenu::create();
    tabs->setPosition(0, 0);
    addChild(tabs, 0, kTabsTag);
    engine::MenuItemSprite* world = Common::createMenuItemSprite("button-world-leader");
    if (world) {
        world->setCallback({this, &RankingLayer::onWorld});
        world->setPosition(c.x + 170, c.y + 20);
        tabs->addChild(world);
        // This only marks the tab as chosen; the matching request is sent from onEnter.
        tabs->setSelectedItem(world);
    }
    if (engine::MenuItemSprite* social = Common::createMenuItemSprite("button-facebook-leader")) {
        social->setCallback({this, &RankingLayer::onFacebook});
        social->setPosition(c.x + 170, c.y - 90);
        tabs->addChild(social);
    }

    // An empty container made once and kept: answers replace its children, so the rows'
    // coordinates are relative to this point, 150 left of and 180 below the centre.
    engine::Node* rows = engine::Node::create();
    rows->setPosition(c.x - 150, c.y - 180);
    addChild(rows, 0, kListTag);
    return true;
}

// The observers are in place before the request, so an answer posted from within it is heard.
// Since this happens on entering and not in init, a popup that enters again registers again and
// asks for a fresh list.
void RankingLayer::onEnter() {
    PopupBaseLayer::onEnter();
    engine::NotificationCenter& notes = engine::NotificationCenter::shared();
    notes.addObserver(this, &RankingLayer::onFacebookLogin, "facebook_login");
    notes.addObserver(this, &RankingLayer::onHighScoreRecv,
                      Corvane::LeaderboardHelper::kGetHighScoreNotification);
    notes.addObserver(this, &RankingLayer::onRankRecv, Corvane::LeaderboardHelper::kGetRankNotification);
    // The world tab is the chosen one from the start.
    askHighScores(nullptr);
}

void RankingLayer::onExit() {
    PopupBaseLayer::onExit();
    engine::NotificationCenter::shared().removeAllObservers(this);
}

void RankingLayer::onWorld(engine::Ref*) {
    Sound::playSFX("click");
    askHighScores(nullptr);
}

void RankingLayer::onFacebook(engine::Ref*) {
    Sound::playSFX("click");
    showFriends();
}

// Reached from the tab and again from the log-in's notification. The first pass without a token
// only starts the log-in; the second finds the token and goes on to the request.
void RankingLayer::showFriends() {
    const char* token = Corvane::getFacebookToken();
    if (!token) {
        Corvane::loginFacebook();
        return;
    }
    // Emptied before asking, so the world's rows do not stand under the friends' tab while the
    // answer is awaited.
    if (engine::Node* rows = list()) rows->removeAllChildren();
    askHighScores(token);
}

void RankingLayer::onBack(engine::Ref*) {
    close();
}

void RankingLayer::onFacebookLogin(engine::Ref*) {
    engine::log("Facebook logged in");
    showFriends();
}

void RankingLayer::onHighScoreRecv(engine::Ref* object) {
    auto* response = dynamic_cast<Corvane::ServiceResponse*>(object);
    // An object of another type is ignored and leaves the rows alone, unlike a response without a
    // list, which resets them to placeholders.
    if (!response) return;
    if (auto* ranks = dynamic_cast<engine::RefArray*>(response->getData())) {
        updateRank(*ranks);
        return;
    }
    engine::log("array is null");
    // An empty array stands in for the missing list, so updateRank needs no special case and draws
    // five placeholders. The RefPtr holds the array for the length of the call.
    engine::RefPtr<engine::RefArray> none(engine::RefArray::create());
    updateRank(*none);
}

void RankingLayer::updateRank(const engine::RefArray& ranks) {
    engine::log("updateRank");
    engine::Node* rows = list();
    if (!rows) return;
    // The old rows go first, since the new ones are added as further children at the same places.
    rows->removeAllChildren();
    // The loop runs over the five places, not over the entries, so a short list is filled up with
    // placeholders. It relies on objectAtIndexAs giving null beyond the end of the list.
    for (int i = 1; i <= kRows; ++i) {
        // Rows go down from 160 in steps of 40: 160, 120, 80, 40 and 0. In the container that puts
        // the first 20 below the screen's centre and the last 180 below it.
        const float y = kFirstRowY - kRowStep * static_cast<float>(i - 1);
        const auto* rank = ranks.objectAtIndexAs<Corvane::Rank>(static_cast<size_t>(i - 1));
        engine::LabelTTF* name =
            Common::createNormalLabel(rank ? rank->name : " ---- ", kRowSize, kNameColour);
        name->setPosition(0, y);
        rows->addChild(name);
        // A placeholder has no time, so its row ends with the dashes.
        if (!rank) continue;
        engine::LabelTTF* score = Common::createNormalLabel(
            Common::createTime(static_cast<float>(rank->score)), kRowSize, kScoreColour);
        score->setPosition(kScoreX, y);
        rows->addChild(score);
    }
}
