// After the solve: what the board stores, the result popup's layout and opening, and where each
// of its five buttons leads, including the next-stage rules for single and four-part chapters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "app/Toast.h"
#include "engine/anim/Armature.h"
#include "engine/core/NotificationCenter.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/host/Clipboard.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "gameplay/PieceLabel.h"
#include "gameplay/ResultLayer.h"
#include "leaderboard/LeaderboardHelper.h"
#include "leaderboard/LeaderboardLayer.h"
#include "leaderboard/LoginLayer.h"
#include "leaderboard/ServiceResponse.h"
#include "menus/PLStageNumberSprite.h"
#include "progress/PLGameConfig.h"
#include "tests/gameplay/BoardFixture.h"
#include "tests/publisher/RecordingHostFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PuzzleAssetFixture.h"
#include "tests/support/StandInScene.h"

namespace {

using board_testing::BoardFixture;

// The first four-part chapters of pack 0 and pack 1; both packs end on four-part chapters.
constexpr int kFreeFirstFourPart = 17;
constexpr int kAnimalFirstFourPart = 17;

// The tests share one route: solve() ends a puzzle and returns the popup opened on board_,
// button() reaches into that popup's menu, and runningSceneTag() or runningBoard() reads where a
// press led. popup() and button() look at board_, while runningBoard() asks the director for the
// current scene, so after a press that changes scene the two views can be of different boards.
class Result : public BoardFixture, protected testing_support::RecordingHostFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        StandInScene::registerAll({SceneManager::SCENE_MAIN_MENU, SceneManager::SCENE_PRELOAD});
        SceneManager::sharedSceneManager()->registerScene(
            new SceneHandler<MainGame>(SceneManager::SCENE_BOARD));
    }
    // Plays (pack, chapter, piece) and ends it as the completion animation does, after `seconds`.
    ResultLayer* solve(int pack, int chapter, int piece, float seconds = 95.7f) {
        // The puzzle is chosen before enter(), because the board that opens is the one for the
        // puzzle held in the game data at that moment.
        data().setPuzzle(pack, chapter, piece);
        enter();
        // Runs past the countdown, with two frames to spare, before the board is made to finish.
        step(board_testing::kCountdown + 2 * kDt);
        // Set after the stepping, so the frames just played do not add to the time under test. No
        // hole is filled: the result comes from calling showPauseAndResult() directly.
        data().elapsedTime = seconds;
        board_->showPauseAndResult();
        return popup();
    }
    // Looks through the board's direct children and returns the first ResultLayer, or null while
    // no result is open. It searches afresh on each call, so a test that solves twice reads the
    // popup of the board that board_ points to now.
    ResultLayer* popup() const {
        for (engine::Node* child : board_->getChildren())
            if (auto* result = dynamic_cast<ResultLayer*>(child)) return result;
        return nullptr;
    }
    // Needs an open popup, since the result of popup() is dereferenced unchecked. An index past
    // the menu's children makes at() throw, and a child that is not a MenuItem comes back as null.
    engine::MenuItem* button(int index) const {
        engine::Node* menu = popup()->getChildByTag(ResultLayer::kMenuTag);
        return dynamic_cast<engine::MenuItem*>(menu->getChildren().at(static_cast<size_t>(index)));
    }
    // The puzzle of the board running after a button press and the scene change.
    int runningSceneTag() { return director().getRunningScene()->getTag(); }
    MainGame* runningBoard() {
        return dynamic_cast<MainGame*>(director().getRunningScene()->getChildByTag(kScreenLayerTag));
    }
    // Writes the pass flags straight to PLGameConfig without playing the pieces, which leaves the
    // status bits in GameData untouched.
    void passPieces(int pack, int chapter, std::initializer_list<int> pieces) {
        for (int piece : pieces) PLGameConfig::setSubChapterPassed(pack, chapter, piece, true);
    }
};

// The values are positions among the menu's children, not tags, so this order has to match the
// order in which ResultLayer adds its buttons. Swapping two there would make button() press the
// wrong one.
enum ButtonIndex { kBackToMenu, kNextStage, kShare, kRetry, kLeaderboard };

TEST_F(Result, ASolvedSingleStoresItsFirstTimeItsPassAndUnlocksTheNextChapter) {
    // The capture has to exist before the solve, or the "create result" line checked below would
    // be missed.
    LogCapture log;
    ASSERT_TRUE(solve(0, 3, 0, 95.7f));
    // Records are whole seconds with the fraction cut off, not rounded: 95.7 is stored as 95.
    EXPECT_EQ(PLGameConfig::getRecord(0, 3, 0), 95);
    EXPECT_TRUE(PLGameConfig::isPuzzlePass(0, 3));
    EXPECT_TRUE(PLGameConfig::isPuzzleUnlock(0, 4));
    EXPECT_EQ(data().getStatus(0, 3), GameData::kSolved);
    EXPECT_TRUE(data().isFinished);
    EXPECT_TRUE(data().isPaused);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "create result"), log.lines.end());
    EXPECT_EQ(popup()->getZOrder(), MainGame::kPopupZ);

    // A faster second solve keeps the first record.
    solve(0, 3, 0, 40);
    EXPECT_EQ(PLGameConfig::getRecord(0, 3, 0), 95);
}

TEST_F(Result, ThePopupShowsThisSolvesTimeAndThePuzzlesBestTime) {
    const auto text = [this](int tag) {
        auto* label = dynamic_cast<engine::LabelTTF*>(popup()->getChildByTag(tag));
        return label ? label->getString() : std::string("<none>");
    };
    ASSERT_TRUE(solve(0, 3, 0, 95.7f));
    // 95.7 s is cut to 95, which is 1 minute and 35 seconds.
    EXPECT_EQ(text(ResultLayer::kTimeLabelTag), "Time 01:35");
    EXPECT_EQ(text(ResultLayer::kBestTimeLabelTag), "Best 01:35");
    // The first record and the best time are separate values: 40.2 s lowers the best time from 95
    // to 40, while the record stays at 95.
    solve(0, 3, 0, 40.2f);
    EXPECT_EQ(text(ResultLayer::kTimeLabelTag), "Time 00:40");
    EXPECT_EQ(text(ResultLayer::kBestTimeLabelTag), "Best 00:40");
    // Slower than the best, so the two labels now differ: this solve's 61 s reads 01:01 and the
    // best stays at 00:40.
    solve(0, 3, 0, 61);
    EXPECT_EQ(text(ResultLayer::kTimeLabelTag), "Time 01:01");
    EXPECT_EQ(text(ResultLayer::kBestTimeLabelTag), "Best 00:40");
    EXPECT_EQ(PLGameConfig::getRecord(0, 3, 0), 95) << "the first time stays as it was";
    EXPECT_EQ(PLGameConfig::getBestTime(0, 3, 0), 40);
}

TEST_F(Result, APieceUnlocksTheNextChapterOnlyWhenItCompletesItsChapter) {
    const int chapter = kAnimalFirstFourPart;
    // Pieces 0 and 3 count as passed from the start, so solving piece 1 still leaves piece 2 open,
    // and solving piece 2 then completes the chapter.
    passPieces(1, chapter, {0, 3});
    LogCapture log;
    solve(1, chapter, 1);
    EXPECT_TRUE(PLGameConfig::isSubChapterPass(1, chapter, 1));
    EXPECT_FALSE(PLGameConfig::isPuzzleUnlock(1, chapter + 1));
    // Only pieces solved on the board set their bit here. Pieces 0 and 3 were passed through
    // PLGameConfig alone, so their bits are absent even though they count towards completing the
    // chapter.
    EXPECT_EQ(data().getStatus(1, chapter) & GameData::kPieceBits, GameData::pieceBit(1));
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "MainGame::showResult() currSub = 1"),
              log.lines.end());

    solve(1, chapter, 2);
    EXPECT_TRUE(PLGameConfig::isPuzzleUnlock(1, chapter + 1));
    EXPECT_EQ(data().getStatus(1, chapter) & GameData::kPieceBits,
              GameData::pieceBit(1) | GameData::pieceBit(2));
}

TEST_F(Result, ThePopupGrowsFromNothingAndStartsTheStarsOverThePicture) {
    ResultLayer* result = solve(0, 1, 0);
    ASSERT_TRUE(result);
    // No frame has run since the popup opened, so this is the state before its grow action has
    // moved at all.
    EXPECT_EQ(result->getScale(), 0);
    EXPECT_EQ(result->getPosition(), engine::Vec2(0, 0));
    // The loose bounds check that growth is under way at half time without fixing its curve.
    step(ResultLayer::kGrowDuration / 2);
    EXPECT_GT(result->getScale(), 0.2f);
    EXPECT_LT(result->getScale(), 0.8f);
    // The second half gets two extra frames, so that rounding in the frame steps cannot leave the
    // scale just short of 1.
    step(ResultLayer::kGrowDuration / 2 + 2 * kDt);
    EXPECT_EQ(result->getScale(), 1);

    engine::Node* box = result->getChildByTag(ResultLayer::kPictureBoxTag);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getPosition(), Common::getVisibleCenter() + engine::Vec2(0, 100));
    engine::Armature* star = nullptr;
    for (engine::Node* child : result->getChildren())
        if (auto* armature = dynamic_cast<engine::Armature*>(child)) star = armature;
    ASSERT_TRUE(star);
    EXPECT_EQ(star->getPosition(), box->getPosition());
    EXPECT_EQ(star->getAnimation()->getCurrentIndex(), 0);

    // The solved picture fills the box.
    const std::string path = PLMapData::sharedInstance()->getPngPath(0, 1, 0);
    // Searches by part of the name, since the sprite's display name may hold more than the path
    // that PLMapData returns.
    const auto picture =
        std::find_if(result->getChildren().begin(), result->getChildren().end(), [&](engine::Node* n) {
            auto* sprite = dynamic_cast<engine::Sprite*>(n);
            return sprite && sprite->getDisplayName().find(path) != std::string::npos;
        });
    ASSERT_NE(picture, result->getChildren().end());
    // The drawn width is content width times scale, and it should be 99% of the box: for a box 400
    // wide, 396.
    EXPECT_NEAR((*picture)->getContentSize().width * (*picture)->getScale(),
                0.99f * box->getContentSize().width, 0.01f);
}

TEST_F(Result, TheTitleCarriesThePuzzleNumberInItsBox) {
    // Chapters count from 0 and the title from 1, so chapter 6 is shown as "7".
    ResultLayer* result = solve(0, 6, 0);
    ASSERT_TRUE(result);
    engine::Sprite* title = nullptr;
    PLStageNumberSprite* number = nullptr;
    for (engine::Node* child : result->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
            sprite && sprite->getDisplayName() == "puzzle_text.png")
            title = sprite;
        if (auto* box = dynamic_cast<PLStageNumberSprite*>(child)) number = box;
    }
    ASSERT_TRUE(title && number);
    // With the anchor at 0.66, the title reaches 34% of its width to the right of its position.
    // The number's left edge sits half a title width from that same position, which leaves a gap.
    // An unscaled title 100 wide at x 300 ends at 334, and the number starts at 350.
    EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(0.66f, 0.5f));
    EXPECT_FLOAT_EQ(title->getPositionY(), Common::getVisibleSize().height * 0.85f);
    EXPECT_EQ(number->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(number->getPositionX(), title->getPositionX() + title->getContentSize().width / 2);
    EXPECT_EQ(dynamic_cast<engine::LabelTTF*>(number->getChildren().at(0))->getString(), "7");
}

TEST_F(Result, APieceSaysWhichOfTheFourItIsBesideTheNumber) {
    // Pieces also count from 0, so piece 2 reads "3 / 4".
    ResultLayer* result = solve(0, kFreeFirstFourPart, 2);
    ASSERT_TRUE(result);
    const engine::Node* label = nullptr;
    // The label hangs under the number sprite, not under the popup, so the search goes one level
    // deeper than for the title.
    for (engine::Node* child : result->getChildren())
        if (dynamic_cast<PLStageNumberSprite*>(child)) label = child->getChildByTag(PieceLabel::kTag);
    ASSERT_TRUE(label);
    EXPECT_EQ(static_cast<const engine::LabelTTF*>(label)->getString(), "3 / 4");
}

TEST_F(Result, EveryButtonClicksFirstAndTheMenuAndRetryLeaveTheBoard) {
    const struct {
        ButtonIndex button;
        int scene;
    } cases[] = {{kBackToMenu, SceneManager::SCENE_MAIN_MENU}, {kRetry, SceneManager::SCENE_PRELOAD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each pass solves again, because the previous press left the board and took its popup
        // with it.
        solve(0, 1, 0);
        step(0.5f);
        // Drops the sounds made by the solve and the popup, so the single click counted below
        // belongs to the press.
        forgetSounds();
        button(c.button)->activate();
        EXPECT_EQ(played("click"), 1);
        // The press does not switch scenes at once; the tag is read after the change has had time
        // to finish.
        step(0.3f);
        EXPECT_EQ(runningSceneTag(), c.scene);
    }
}

TEST_F(Result, NextStageBuildsTheBoardOfTheNextChapter) {
    solve(0, 5, 0);
    step(0.5f);
    forgetSounds();
    button(kNextStage)->activate();
    EXPECT_EQ(played("click"), 1);
    step(0.3f);
    ASSERT_TRUE(runningBoard());
    EXPECT_EQ(data().currentChapter, 6);
    EXPECT_EQ(runningBoard()->getBoardWidth(), 8);
    // The solve had set isFinished, so this shows that the flag is cleared for the new board.
    EXPECT_FALSE(data().isFinished);
}

TEST_F(Result, NextStageFollowsTheFourPartRules) {
    const int first = kFreeFirstFourPart;
    const int last = PLMapData::sharedInstance()->getCount(0) - 1;
    const int animal = kAnimalFirstFourPart;
    // One row per rule. The solved piece itself counts as passed by the time the button is
    // pressed: in the fourth row 0 and 2 are passed beforehand and 3 by the solve, which leaves 1
    // as the open piece to return to.
    const struct {
        const char* what;
        int pack, chapter, piece;
        std::vector<int> passedBefore;  // pieces of the chapter passed before this solve
        bool moves;
        int nextChapter, nextPiece;
    } cases[] = {
        {"single before a four-part chapter", 0, first - 1, 0, {}, true, first, 0},
        {"piece 2 goes on to piece 3, whatever is passed", 0, last, 2, {}, true, last, 3},
        {"piece 3 with all passed: the next chapter", 1, animal, 3, {0, 1, 2}, true, animal + 1, 0},
        {"piece 3 with piece 1 open: back to piece 1", 1, animal, 3, {0, 2}, true, animal, 1},
        {"piece 3 of the last chapter, all passed: nothing", 0, last, 3, {0, 1, 2}, false, last, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes all four flags, false ones included, because the rows share one store. The third
        // row passes piece 1 of the chapter in which the fourth row needs it open.
        for (int piece = 0; piece < 4; ++piece)
            PLGameConfig::setSubChapterPassed(
                c.pack, c.chapter, piece,
                std::count(c.passedBefore.begin(), c.passedBefore.end(), piece) > 0);
        solve(c.pack, c.chapter, c.piece);
        // Kept before the press, so a move shows as a different MainGame in the running scene, and
        // the last row, where nothing may happen, as the same one.
        const MainGame* before = board_;
        step(0.5f);
        button(kNextStage)->activate();
        step(0.3f);
        EXPECT_EQ(runningBoard() != before, c.moves);
        EXPECT_EQ(data().currentPack, c.pack);
        EXPECT_EQ(data().currentChapter, c.nextChapter);
        EXPECT_EQ(data().currentSubChapter, c.nextPiece);
    }
}

TEST_F(Result, ShareHandsTheHostTheStudiosPage) {
    // Makes the host offer the share method with this exact signature, two strings in and nothing
    // back. The next test leaves this out and so gets the clipboard route instead.
    host_->provide("com/corvane/base/Activity", "share_facebook", "(Ljava/lang/String;Ljava/lang/String;)V");
    solve(0, 1, 0);
    forgetSounds();
    button(kShare)->activate();
    EXPECT_EQ(played("click"), 1);
    const std::vector<std::string> seen = calls();
    ASSERT_FALSE(seen.empty());
    // Earlier host calls may be in the list, so only the last one is compared. No frame is stepped
    // after the press: the host is called from within it.
    EXPECT_EQ(seen.back(),
              "com/corvane/base/Activity.share_facebook(Ljava/lang/String;Ljava/lang/String;)V "
              "\"Play with me\" \"https://www.facebook.com/CorvaneGames\"");
}

TEST_F(Result, WithoutAShareSheetTheLinkGoesToTheClipboardAndTheScreenSaysSo) {
    struct Case {
        bool clipboard;
        const char* note;
    } cases[] = {{true, "share_copied"}, {false, "share_unavailable"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        std::vector<std::string> copied;
        if (c.clipboard) {
            // Returning true tells the clipboard that the copy worked. The second case sets no
            // writer, which is what brings up the "share_unavailable" note.
            engine::Clipboard::shared().setWriter([&](const std::string& text) {
                copied.push_back(text);
                return true;
            });
        }
        solve(0, 1, 0);
        button(kShare)->activate();
        auto* note = dynamic_cast<engine::LabelTTF*>(popup()->getChildByTag(Toast::kTag));
        ASSERT_TRUE(note);
        EXPECT_EQ(note->getString(), data().getStaticText(c.note));
        // A text missing from the dictionary comes back as its own key, so differing from the key
        // proves the note has a real translation.
        EXPECT_NE(note->getString(), c.note);
        if (c.clipboard) {
            EXPECT_EQ(copied,
                      (std::vector<std::string>{"Play with me https://www.facebook.com/CorvaneGames"}));
        }
        step(Toast::kShownFor + Toast::kFadeFor + 0.1f);
        EXPECT_FALSE(popup()->getChildByTag(Toast::kTag)) << "the note goes by itself";
        // The writer refers to this pass's copied list, so it is removed before that list goes out
        // of scope, and the next case starts without one.
        engine::Clipboard::shared().setWriter(nullptr);
    }
}

TEST_F(Result, TheLeaderboardButtonOpensTheLogInPopupForAnUnregisteredPlayer) {
    solve(0, 1, 0);
    step(0.5f);
    button(kLeaderboard)->activate();
    EXPECT_EQ(button(kLeaderboard)->getTag(), ResultLayer::kLeaderboardItemTag);
    bool login = false;
    // Ors over the children, so the login layer is found wherever it sits among them.
    for (engine::Node* child : popup()->getChildren()) login |= dynamic_cast<LoginLayer*>(child) != nullptr;
    EXPECT_TRUE(login);
}

TEST_F(Result, ARegisteredPlayerSubmitsTheSolveOnceAndSeesTheLeaderboardPopup) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // These two stored values are what sets this player apart from the unregistered one in the
    // test before, who is sent to the login popup.
    store.setString("leaderboard_game", "pegloom");
    store.setString("leaderboard_devicename", "player-7");
    int submissions = 0;
    engine::NotificationCenter::shared().addObserver(Corvane::LeaderboardHelper::kPostScoreNotification,
                                                     [&](engine::Ref*) { ++submissions; });
    solve(0, 1, 0);
    step(0.5f);
    button(kLeaderboard)->activate();
    // The second press opens a second popup, but the submission count below stays at one for the
    // solve.
    button(kLeaderboard)->activate();
    int leaderboards = 0;
    for (engine::Node* child : popup()->getChildren())
        leaderboards += dynamic_cast<LeaderboardLayer*>(child) != nullptr;
    EXPECT_EQ(leaderboards, 2);
    // The service is off in tests, so the one submission fails at once.
    EXPECT_EQ(submissions, 1);
}

TEST_F(Result, ASuccessfulSubmissionEnablesTheLeaderboardButton) {
    solve(0, 1, 0);
    step(0.5f);
    // Disabled by hand, so that the change back can come only from a notification. The rejected
    // response goes first and must leave the button off; the successful one then turns it on.
    button(kLeaderboard)->setEnabled(false);
    engine::NotificationCenter::shared().postNotification(
        Corvane::LeaderboardHelper::kPostScoreNotification,
        Corvane::ServiceResponse::create(Corvane::kServiceRejected, nullptr));
    EXPECT_FALSE(button(kLeaderboard)->isEnabled());
    engine::NotificationCenter::shared().postNotification(
        Corvane::LeaderboardHelper::kPostScoreNotification,
        Corvane::ServiceResponse::create(Corvane::kServiceSuccess, nullptr));
    EXPECT_TRUE(button(kLeaderboard)->isEnabled());
}

TEST_F(Result, TheBackKeyOnTheResultPopupStaysOnTheBoard) {
    solve(0, 1, 0);
    step(0.5f);
    // The key is only queued here and is handled during the step that follows.
    director().queueBackKey();
    step(0.3f);
    // Comparing pointers shows that it is the same board, not a fresh one for the same puzzle.
    EXPECT_EQ(runningBoard(), board_);
    EXPECT_TRUE(popup());
}

// A pack of single puzzles only, so the last chapter of the pack is a single one.
class SinglesOnly : public PuzzleAssetFixture {};

TEST_F(SinglesOnly, NextStageAfterThePacksLastSingleWrapsToItsFirstChapter) {
    // Two grids give pack 0 two chapters, 0 and 1, which the count below confirms before any stage
    // is worked out.
    writeGrid("pic", "0-0");
    writeGrid("pic", "0-1");
    ASSERT_EQ(PLMapData::sharedInstance()->getCount(0), 2);
    // nextStage() takes chapter and piece by reference and overwrites them with the destination.
    // From chapter 1, the last of two, it goes round to 0 and still returns true, unlike a fully
    // passed four-part chapter at the end of its pack, which stays put.
    int chapter = 1, piece = 0;
    EXPECT_TRUE(ResultLayer::nextStage(0, Map::kSizeSmall, chapter, piece));
    EXPECT_EQ(chapter, 0);
    EXPECT_EQ(piece, 0);
    chapter = 0;
    // The large size steps on chapter by chapter as well: from 0 to 1, with no pieces in between.
    EXPECT_TRUE(ResultLayer::nextStage(0, Map::kSizeLarge, chapter, piece));
    EXPECT_EQ(chapter, 1);
}

}  // namespace
