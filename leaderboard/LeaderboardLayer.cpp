/*
 * Fills a popup with the best times of one puzzle's board, which the leaderboard service delivers
 * by notification rather than as a return value. The set-up registers its observers first, then
 * either requests the list or, after a submission, waits for that submission's notification and
 * requests it from there. A successful answer is turned into a menu of rows that takes the place
 * of the one shown before. Observers are registered in the set-up and dropped on exit, so they
 * last for a single stay on screen.
 */
#include "leaderboard/LeaderboardLayer.h"

#include "app/Common.h"
#include "app/RuntimeConfig.h"
#include "app/Sound.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefArray.h"
#include "engine/core/StringFormat.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "leaderboard/LeaderboardHelper.h"
#include "leaderboard/LeaderboardPopupFrame.h"
#include "leaderboard/PLLeaderboardItem.h"
#include "leaderboard/Rank.h"
#include "progress/GameData.h"
#include "publisher/CorvaneBridge.h"

namespace {

constexpr float kListRaise = 50;
constexpr float kSlideOut = 0.4f;

Corvane::LeaderboardHelper* helper() {
    return Corvane::LeaderboardHelper::sharedHelper("pegloom");
}

}  // namespace

LeaderboardLayer* LeaderboardLayer::create(bool afterSubmission) {
    return engine::createAutoreleased<LeaderboardLayer>(afterSubmission);
}

LeaderboardLayer::~LeaderboardLayer() {
    engine::NotificationCenter::shared().removeAllObservers(this);
}

std::string LeaderboardLayer::boardName(int pack, int chapter, int piece) {
    return engine::formatString("p%d_c%d_s%d", pack, chapter, piece);
}

// GameData is read when a request is made, not when the popup is built, so the name follows the
// puzzle current at that moment. Pack 1, chapter 2 and sub-chapter 3 give "p1_c2_s3".
std::string LeaderboardLayer::currentBoard() {
    const GameData& data = *GameData::sharedGameData();
    return boardName(data.currentPack, data.currentChapter, data.currentSubChapter);
}

bool LeaderboardLayer::init(bool afterSubmission) {
    if (!PopupBaseLayer::init()) return false;
    const engine::Vec2 centre = Common::getVisibleCenter();
    const engine::Size visible = Common::getVisibleSize();

    LeaderboardPopupFrame::addBackdropAndTitle(this);
    engine::MenuItemSprite* back = LeaderboardPopupFrame::createBackItem({this, &LeaderboardLayer::onBack});
    const GameData& data = *GameData::sharedGameData();
    engine::MenuItemSprite* share = Common::createFrameItem(data.getStaticText("button_world_share.png"),
                                                            data.getStaticText("button_world_share_a.png"),
                                                            {this, &LeaderboardLayer::onFbShare});
    // The item shares a menu with the back button, which is placed for a menu at the screen
    // centre, so these offsets count from there: on a 320 by 480 view it stands 96 to the right
    // and 144 below.
    if (share) share->setPosition(0.3f * visible.width, -0.3f * visible.height);
    addChild(engine::Menu::create({back, share}));

    // Observed from the set-up, so an answer posted from within the request is not missed.
    engine::NotificationCenter& centreOfNotes = engine::NotificationCenter::shared();
    centreOfNotes.addObserver(this, &LeaderboardLayer::onGetHighScore,
                              Corvane::LeaderboardHelper::kGetHighScoreNotification);
    if (afterSubmission) {
        centreOfNotes.addObserver(this, &LeaderboardLayer::onScoreSubmitted,
                                  Corvane::LeaderboardHelper::kPostScoreNotification);
    } else {
        requestHighScores();
    }

    if (engine::Sprite* caption =
            engine::Sprite::createWithSpriteFrameName(data.getStaticText("text_bestrecord.png"))) {
        // The caption is a child of the popup, not of the menu, so it takes popup coordinates: on
        // a 320 by 480 view with its centre at x 160, its bottom middle is at (64, 120).
        caption->setAnchorPoint({0.5f, 0});
        caption->setPosition(centre.x - 0.3f * visible.width, 0.25f * visible.height);
        addChild(caption);
    }
    return true;
}

// The null token asks for the world's list; RankingLayer passes a social-network token in the same
// place to get the friends' one.
void LeaderboardLayer::requestHighScores() {
    helper()->getHighScore(currentBoard().c_str(), kRows, kHighToLow, nullptr, "");
}

// The response is not looked at, because the list is wanted after a refused submission too. The
// observer is dropped before the request, so a later submission's notification does not start
// another one.
void LeaderboardLayer::onScoreSubmitted(engine::Ref*) {
    engine::NotificationCenter::shared().removeObserver(this,
                                                        Corvane::LeaderboardHelper::kPostScoreNotification);
    requestHighScores();
}

void LeaderboardLayer::onGetHighScore(engine::Ref* object) {
    auto* response = dynamic_cast<Corvane::ServiceResponse*>(object);
    // A failed answer stops here, before the old list is touched, so rows already shown stay.
    if (!response || response->getErrorCode() != Corvane::kServiceSuccess) return;
    engine::log("Did");
    auto* ranks = dynamic_cast<engine::RefArray*>(response->getData());
    std::vector<engine::MenuItem*> rows;
    // A success that carries no list leaves `ranks` null; the loop then ends at once and an empty
    // menu replaces the old one.
    for (size_t i = 0; ranks && i < ranks->count(); ++i) {
        const auto* rank = ranks->objectAtIndexAs<Corvane::Rank>(i);
        if (!rank) continue;
        // The place comes from the position in the answer, not from the entry's own rank field. A
        // skipped entry therefore leaves a gap in the numbers: with nothing usable at index 1, the
        // rows read 1, 3, 4.
        if (PLLeaderboardItem* row =
                PLLeaderboardItem::create(static_cast<int>(i) + 1, rank->name.c_str(), rank->score))
            rows.push_back(row);
    }
    // The old list goes before the new one is added under the same tag, so repeated answers do not
    // pile up lists.
    removeChildByTag(kListTag);
    engine::Menu* list = engine::Menu::create(rows);
    const engine::Vec2 centre = Common::getVisibleCenter();
    list->setPosition(centre.x, centre.y + kListRaise);
    list->alignItemsVerticallyWithPadding(kRowGap);
    addChild(list, 0, kListTag);
}

void LeaderboardLayer::onBack(engine::Ref*) {
    Sound::playSFX("click");
    // The removal is the second step of the sequence, so the popup stays in the scene, still
    // observing, for the 0.4 seconds of the slide.
    runAction(
        engine::Sequence::create(engine::MoveTo::create(kSlideOut, {0, -Common::getVisibleSize().height}),
                                 engine::RemoveSelf::create()));
}

void LeaderboardLayer::onFbShare(engine::Ref*) {
    Sound::playSFX("click");
    Corvane::share_facebook("Play with me", RuntimeConfig::shareUrl().c_str());
}

void LeaderboardLayer::onExit() {
    engine::NotificationCenter::shared().removeAllObservers(this);
    PopupBaseLayer::onExit();
}
