/*
 * Records the finished puzzle in the shared game data, builds a popup from that data, and turns
 * its buttons into scene changes, sharing or a leaderboard popup. init writes the status and lays
 * out the children; onStart later adds the star animation, finding the picture box by its tag.
 * GameData carries the current pack, chapter and piece from screen to screen, so the next-stage
 * button writes the new puzzle there before changing scene, while retry leaves it alone. Replies
 * to score submissions arrive as notifications, which the layer hears between onEnter and onExit.
 */
#include "gameplay/ResultLayer.h"

#include <string>

#include "app/Common.h"
#include "app/RuntimeConfig.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "engine/actions/ActionScale.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/NotificationCenter.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "leaderboard/LeaderboardHelper.h"
#include "leaderboard/LeaderboardLayer.h"
#include "leaderboard/LoginLayer.h"
#include "menus/PLStageNumberSprite.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "publisher/CorvaneBridge.h"
#include "publisher/CorvaneUtils.h"
#include "puzzle/PLMapData.h"

namespace {

constexpr float kPictureRaise = 100;
constexpr float kPictureFill = 0.99f;
constexpr float kTitleHeight = 0.85f;

GameData& game() {
    return *GameData::sharedGameData();
}

}  // namespace

ResultLayer* ResultLayer::create() {
    return engine::createAutoreleased<ResultLayer>();
}

// Repeats the removal done in onExit, so a layer destroyed without leaving a scene still cannot be
// called by the notification centre.
ResultLayer::~ResultLayer() {
    engine::NotificationCenter::shared().removeAllObservers(this);
}

bool ResultLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    GameData& data = game();
    // A piece puzzle passes on just the bit of its own piece, and the range test comes first so
    // that a bad index never becomes a bit: with currentSubChapter at -1 nothing is recorded.
    // Puzzles of the other sizes are marked solved as a whole.
    if (data.currentSize == Map::kSizePiece) {
        if (data.currentSubChapter >= 0 && data.currentSubChapter < PLMapData::kPieceCount)
            data.setCurrentStatus(GameData::pieceBit(data.currentSubChapter));
    } else {
        data.setCurrentStatus(GameData::kSolved);
    }
    buildLayout();
    // Grows from nothing instead of sliding in.
    setAction(engine::ScaleTo::create(kGrowDuration, 1));
    // ScaleTo starts from the scale the node has when the action begins, so without this zero the
    // popup would appear at full size at once.
    setScale(0);
    return true;
}

void ResultLayer::buildLayout() {
    const GameData& data = game();
    const engine::Vec2 centre = Common::getVisibleCenter();
    const engine::Size visible = Common::getVisibleSize();

    if (engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrameName("popup_bg_b.png")) {
        backdrop->setPosition(centre);
        addChild(backdrop);
    }
    engine::ArmatureDataManager::shared().addArmatureFile("star.json", "star.png", "star.plist");

    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("puzzle_text.png")) {
        // The anchor shifts the title left to make room for the number. For a title 300 wide, its
        // right edge lies 0.34 * 300 = 102 right of the centre and the number starts at 150, which
        // leaves a gap of 48.
        title->setAnchorPoint({0.66f, 0.5f});
        title->setPosition(centre.x, visible.height * kTitleHeight);
        addChild(title);
        if (PLStageNumberSprite* number = PLStageNumberSprite::create(data.currentChapter + 1)) {
            number->setAnchorPoint({0, 0.5f});
            number->setPosition(title->getPositionX() + title->getContentSize().width * 0.5f,
                                title->getPositionY());
            addChild(number);
        }
    }

    const engine::Vec2 pictureAt(centre.x, centre.y + kPictureRaise);
    // The box is optional: the picture is scaled to it and the star is placed on it, and both
    // steps check that it exists.
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("box_bg.png");
    if (box) {
        box->setPosition(pictureAt);
        addChild(box, 0, kPictureBoxTag);
    }
    const std::string path = PLMapData::sharedInstance()->getPngPath(data.currentPack, data.currentChapter,
                                                                     data.currentSubChapter);
    engine::log("loading file %s", path.c_str());
    if (engine::Sprite* picture = path.empty() ? nullptr : engine::Sprite::create(path)) {
        picture->setPosition(pictureAt);
        const float width = picture->getContentSize().width;
        // Fits by width alone and keeps the proportions: a 400 wide picture in a 200 wide box gets
        // 0.99 * 200 / 400 = 0.495. The width test avoids a division by zero.
        if (box && width > 0) picture->setScale(kPictureFill * box->getContentSize().width / width);
        addChild(picture);
    }

    if (engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("bg_ingame.png")) {
        panel->setAnchorPoint({0.5f, 0});
        panel->setPosition(centre.x, 0);
        addChild(panel);
    }

    // Returns the item it was given, null included, so that creation and placing fit in one
    // expression of the menu list.
    auto place = [](engine::MenuItemSprite* item, float x, float y) {
        if (item) item->setPosition(x, y);
        return item;
    };
    // Built ahead of the menu because it needs a tag: onScoreSubmitted finds this item again
    // through kMenuTag and then kLeaderboardItemTag.
    engine::MenuItemSprite* leaderboard =
        place(Common::createFrameItem("button_leadboard.png", "button_leadboard_a.png",
                                      {this, &ResultLayer::onLeaderBoard}),
              centre.x * 0.5f, -324);
    if (leaderboard) leaderboard->setTag(kLeaderboardItemTag);
    engine::Menu* menu = engine::Menu::create({
        place(Common::createFrameItem("button_back_to_menu.png", "button_back_to_menu_a.png",
                                      {this, &ResultLayer::onBackMenu}),
              -150, -100),
        place(Common::createFrameItem("button_next_stage.png", "button_next_stage_a.png",
                                      {this, &ResultLayer::onNextStage}),
              150, -100),
        place(
            Common::createFrameItem("button_share.png", "button_share_a.png", {this, &ResultLayer::onShare}),
            -centre.x * 0.5f, -315),
        place(
            Common::createFrameItem("button_retry.png", "button_retry_a.png", {this, &ResultLayer::onRetry}),
            0, -318),
        leaderboard,
    });
    addChild(menu, 0, kMenuTag);
}

// ---- life-cycle --------------------------------------------------------------------------------

void ResultLayer::onEnter() {
    PopupBaseLayer::onEnter();
    // Comes after the base class call so that this position holds over one set there.
    setPosition(0, 0);
    Corvane::LeaderboardHelper::sharedHelper("pegloom");
    engine::NotificationCenter::shared().addObserver(this, &ResultLayer::onScoreSubmitted,
                                                     Corvane::LeaderboardHelper::kPostScoreNotification);
    // Asked so the host refreshes its session; the answer is not needed here.
    Corvane::getFacebookToken();
}

// Relies on buildLayout having loaded the star's armature file and added the box. The star is
// added after the picture, at the same default depth, so it draws on top. Without an armature the
// popup simply has no animation.
void ResultLayer::onStart() {
    PopupBaseLayer::onStart();
    engine::Armature* star = Corvane::Utils::getArmature("star");
    engine::Node* box = getChildByTag(kPictureBoxTag);
    if (!star) return;
    if (box) star->setPosition(box->getPosition());
    addChild(star);
    star->getAnimation()->playByIndex(0);
}

void ResultLayer::onExit() {
    PopupBaseLayer::onExit();
    engine::NotificationCenter::shared().removeAllObservers(this);
}

// ---- buttons -----------------------------------------------------------------------------------

void ResultLayer::onBackMenu(engine::Ref*) {
    Sound::playSFX("click");
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_MAIN_MENU,
                                                    SceneManager::TRANSIT_CROSS_FADE);
}

// GameData is not touched, so the current puzzle stays selected for the preload scene.
void ResultLayer::onRetry(engine::Ref*) {
    Sound::playSFX("click");
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_PRELOAD, SceneManager::TRANSIT_NONE);
}

// Changes chapter and piece in place. A puzzle that is not split into pieces always yields a next
// one: with 10 chapters, chapter 9 wraps to chapter 0 and piece 0. Piece puzzles step through the
// pieces first and do not wrap at the end of the pack.
bool ResultLayer::nextStage(int pack, int size, int& chapter, int& piece) {
    const int count = PLMapData::sharedInstance()->getCount(pack);
    if (size != Map::kSizePiece) {
        ++chapter;
        if (chapter >= count) {
            chapter = 0;
            piece = 0;
        }
        return true;
    }
    ++piece;
    if (piece < PLMapData::kPieceCount) return true;
    if (!PLGameConfig::isAllSubChaterPass(pack, chapter)) {
        // Back to the first piece still open, rather than a piece the chapter does not have.
        piece = 0;
        // The bound stops the search at the last piece, so the result is a valid index whatever
        // the table says. With pieces 0 and 1 passed and 2 open, the search ends at 2.
        while (piece < PLMapData::kPieceCount - 1 && PLGameConfig::isSubChapterPass(pack, chapter, piece))
            ++piece;
        return true;
    }
    ++chapter;
    piece = 0;
    // False after the last chapter of the pack; the arguments have already moved past the end by
    // then, so the caller must not use them.
    return chapter < count;
}

void ResultLayer::onNextStage(engine::Ref*) {
    Sound::playSFX("click");
    GameData& data = game();
    int chapter = data.currentChapter;
    int piece = data.currentSubChapter;
    // nextStage works on local copies, so a false result leaves GameData as it was and the press
    // has no effect beyond the click.
    if (!nextStage(data.currentPack, data.currentSize, chapter, piece)) return;
    data.setPuzzle(data.currentPack, chapter, piece);
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_BOARD,
                                                    SceneManager::TRANSIT_CROSS_FADE);
}

void ResultLayer::onShare(engine::Ref*) {
    Sound::playSFX("click");
    Corvane::share_facebook("Play with me", RuntimeConfig::shareUrl().c_str());
}

void ResultLayer::onLeaderBoard(engine::Ref*) {
    Sound::playSFX("click");
    engine::log("leader board");
    Corvane::LeaderboardHelper* helper = Corvane::LeaderboardHelper::sharedHelper("pegloom");
    PopupBaseLayer* popup = nullptr;
    // A non-empty device name is what counts as registered here. The log-in branch leaves
    // submitted_ false, so a later press after registering still sends this solve.
    if (!helper->getDeviceName().empty()) {
        // A registered player sends this solve first, once, so the list shows the time just made.
        const bool submit = !submitted_;
        popup = LeaderboardLayer::create(submit);
        // submitted_ is set only once the popup exists; if creating it fails, the next press tries
        // again. The cast drops fractions, so an elapsed time of 83.9 is sent as 83.
        if (submit && popup) {
            submitted_ = true;
            helper->submitScore(LeaderboardLayer::currentBoard().c_str(),
                                static_cast<int>(game().elapsedTime), nullptr, "",
                                LeaderboardLayer::kHighToLow, "");
        }
    } else {
        popup = LoginLayer::create();
        engine::log("create login");
    }
    if (popup) addChild(popup, 0);
}

void ResultLayer::onScoreSubmitted(engine::Ref* object) {
    engine::log("onScoreSubmitted...");
    if (!object) {
        engine::log("onScoreSubmitted... null");
        return;
    }
    // Notifications carry a plain Ref, so the type is checked before the error code is read. An
    // object of another type or a failed submission leaves the button as it is.
    auto* response = dynamic_cast<Corvane::ServiceResponse*>(object);
    if (!response || response->getErrorCode() != Corvane::kServiceSuccess) return;
    engine::Node* menu = getChildByTag(kMenuTag);
    if (auto* item =
            menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kLeaderboardItemTag)) : nullptr)
        item->setEnabled(true);
}
